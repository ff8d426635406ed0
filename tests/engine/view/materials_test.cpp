// The material library: the file format, its errors, and the shipped palette.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "view/materials.h"

namespace ft {
namespace {

namespace fs = std::filesystem;

TEST(Materials, LoadsColoursTexturesAndEmissive) {
  Materials lib = Materials::load(fs::path(FT_TEST_DATA) / "palette" / "materials.json");
  EXPECT_EQ(lib.size(), 4u);

  const Material* sand = lib.find("Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->color, (Color{0.86f, 0.76f, 0.55f, 1}));  // alpha 1 when left out
  EXPECT_EQ(sand->texture, "sand.png");
  // A texture name resolves against the textures folder beside the material file, while the
  // texture field keeps the name as written.
  EXPECT_EQ(sand->texturePath, fs::path(FT_TEST_DATA) / "palette" / "textures" / "sand.png");
  EXPECT_FALSE(sand->emissive);
  EXPECT_FALSE(sand->transparent());

  const Material* glass = lib.find("GlassClear");
  ASSERT_NE(glass, nullptr);
  EXPECT_FLOAT_EQ(glass->color.a, 0.35f);
  EXPECT_TRUE(glass->transparent());

  ASSERT_NE(lib.find("LightRed"), nullptr);
  EXPECT_TRUE(lib.find("LightRed")->emissive);

  const Material* plain = lib.find("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->color, Color::white());
  // No texture means an empty path, not the bare textures folder.
  EXPECT_TRUE(plain->texturePath.empty());

  EXPECT_EQ(lib.find("sand"), nullptr);  // names are case-sensitive
  EXPECT_EQ(lib.find("Nothing"), nullptr);
}

TEST(Materials, BadFilesAreRefusedNamingFileAndMaterial) {
  // An empty material stands for a fault that belongs to no named entry, such as broken JSON or an
  // array at the root; the check for the quoted name is then skipped.
  struct Case {
    const char* file;
    const char* text;
    const char* material;  // expected MaterialError::material()
    const char* says;      // expected part of the message
  };
  // A repeated key is refused rather than letting the last one win. In the huge_channel row 1e400
  // is too large for a double; its column counts from 1, which puts the start of the number at 24,
  // while the channel index in color[1] counts from 0.
  const Case cases[] = {
      {"truncated.json", "{\"Sand\": {\"color\": [1, 1,", "", "not valid JSON"},
      {"array_root.json", "[1, 2]", "", "the file must hold a JSON object"},
      {"entry_not_object.json", "{\"Sand\": [1, 1, 1]}", "Sand", "expected an object"},
      {"short_colour.json", "{\"Sand\": {\"color\": [1, 1]}}", "Sand", "expected [r, g, b(, a)]"},
      {"bytes_colour.json", "{\"Sand\": {\"color\": [219, 194, 140]}}", "Sand", "0..1"},
      {"text_colour.json", "{\"Sand\": {\"color\": [1, \"x\", 1]}}", "Sand",
       "field 'color': channel 1 is a string"},
      {"spelling.json", "{\"Sand\": {\"colour\": [1, 1, 1]}}", "Sand", "unknown key 'colour'"},
      {"texture_number.json", "{\"Sand\": {\"texture\": 3}}", "Sand",
       "field 'texture': expected a string"},
      {"texture_missing.json", "{\"Sand\": {\"texture\": \"nope.png\"}}", "Sand",
       "'nope.png' not found"},
      {"emissive_text.json", "{\"Lamp\": {\"emissive\": \"yes\"}}", "Lamp", "field 'emissive'"},
      {"twice.json", "{\"Sand\": {}, \"Wood\": {}, \"Sand\": {}}", "Sand",
       "the key 'Sand' is written twice"},
      {"empty_name.json", "{\"\": {}}", "", "empty name"},
      {"huge_channel.json", "{\"Sand\": {\"color\": [1, 1e400, 1]}}", "Sand",
       "line 1, column 24: material 'Sand': field 'color[1]': the number 1e400 is out of range"},
      {"short_hex.json", "{\"Sand\": {\"color\": \"#fff\"}}", "Sand", "\"#rrggbb(aa)\""},
  };
  // The process id keeps test runs going at the same time out of each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("ft_view_materials_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = dir / c.file;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // load opens the file.
    std::ofstream(file) << c.text;
    // A try block rather than EXPECT_THROW, because the error's file, material and message are
    // checked too. ADD_FAILURE does not stop the test, so later rows still run and the directory
    // is still removed.
    try {
      Materials::load(file);
      ADD_FAILURE() << "accepted";
    } catch (const MaterialError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.material(), c.material);
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
      if (*c.material) {
        EXPECT_NE(msg.find(std::string("'") + c.material + "'"), std::string::npos) << msg;
      }
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
  // A file that is not there gives the same error type as one with bad contents.
  EXPECT_THROW(Materials::load(dir / "absent.json"), MaterialError);
  fs::remove_all(dir);
}

// Colours are written as in scene files: channels in 0..1 or hex.
TEST(Materials, HexColoursReadAsInSceneFiles) {
  Materials lib = Materials::parse(
      R"({"Tint": {"color": "#ff000080"}, "Sky": {"color": "#3366CC"}})", "m.json", "textures");
  // Each hex pair is divided by 255: 80 is 128, about 0.502, and 33, 66 and CC are 51, 102 and
  // 204, giving 0.2, 0.4 and 0.8. Without a fourth pair alpha is 1.
  EXPECT_EQ(lib.find("Tint")->color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(lib.find("Sky")->color, (Color{0.2f, 0.4f, 0.8f, 1}));
}

TEST(Materials, ShippedPaletteLoadsWithTheStarterNames) {
  // loadFromAssets takes no path of its own, so the root has to be set first.
  setAssetsRoot(FT_SOURCE_ASSETS);
  Materials lib = Materials::loadFromAssets();
  for (const char* name :
       {"Sand",        "Grass",       "Concrete", "WallPink",  "WallTeal",  "GlassClear",
        "GlassTinted", "Wood",        "Metal",    "DollDress", "DollHair",  "Skin",
        "GuardPink",   "RunnerGreen", "White",    "Black",     "Red",       "Green",
        "Blue",        "Yellow",      "Cookie",   "Rope",      "DarkWater", "Shadow"})
    EXPECT_NE(lib.find(name), nullptr) << name;
  EXPECT_TRUE(lib.find("GlassClear")->transparent());
  EXPECT_FALSE(lib.find("Sand")->transparent());
}

}  // namespace
}  // namespace ft
