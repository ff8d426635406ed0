// Each refusal of the loader: its code, and the file, object and field it names.
#include <gtest/gtest.h>

#include <cctype>

#include "core/world.h"
#include "data/scene_loader.h"
#include "test_types.h"

namespace ft {
namespace {

// Feeds faulty scenes to SceneFiles and checks the LoadError that comes back. Table rows pair a
// scene text with the expected code, file, object id and field; sceneText completes the text, and
// the parameterized test prepares it and compares the error part by part. The tests after the
// table cover line and column, the full message, very deep nesting and scenes looked up by name.
// Only preparation runs here, so no World is needed to get a refusal.
const std::filesystem::path kAssets = std::filesystem::path(FT_TEST_DATA) / "assets";

// One row of the table. The label also becomes the test's name, so two labels must still differ
// once their punctuation is replaced by underscores.
struct Refusal {
  const char* label;
  const char*
      objects;  // the "objects" list of a scene named T, or a whole file when it starts with '{'
  LoadErrorCode code;
  // Empty where the refusal cannot be tied to an object, as with a missing id or an unknown key of
  // the file itself.
  const char* objectId;
  // Usually a bare key such as "count"; for refusals that carry no object id it can be a path from
  // the root, such as "objects[0].tag".
  const char* field;
  // The default matches the name the test passes to prepareText. A row sets it when the fault lies
  // in another file, as with the included prefab.
  const char* file = "fixture.json";
};

// Wraps a bare object list in a scene that already has the prefab tpl, which carries a Probe, and
// its child named Kid, which has no components. Rows about instances, overrides and id clashes
// lean on these two, so changing them changes what those rows test. A body that starts with '{'
// passes through as it is and gets no prefabs.
std::string sceneText(const char* body) {
  if (body[0] == '{') return body;
  return std::string(R"({"scene": "T", "prefabs": [
      {"id": "tpl", "name": "Tpl", "components": [{"type": "Probe"}]},
      {"id": "tplKid", "name": "Kid", "parent": "tpl"}],
    "objects": )") +
         body + "}";
}

// Several rows sit at a boundary. 3000000000 is above the int limit of 2147483647. 1e300 fits a
// double but not a float, so it is refused as a field of object a; 1e400 does not fit even a
// double and is reported by path, without an object. An instance i of tpl names its child i/Kid,
// from the child's name and not its id tplKid, so a scene object with that id clashes. In a parent
// cycle between a and b the error names a, the first one listed.
const Refusal kRefusals[] = {
    {"unknown component", R"([{"id": "a", "components": [{"type": "Nope"}]}])",
     LoadErrorCode::UnknownComponent, "a", "Nope"},
    {"transform is not a component entry",
     R"([{"id": "a", "components": [{"type": "Transform"}]}])", LoadErrorCode::UnknownComponent,
     "a", "Transform"},
    {"component without type", R"([{"id": "a", "components": [{"speed": 1}]}])",
     LoadErrorCode::BadStructure, "a", "type"},
    {"unknown field", R"([{"id": "a", "components": [{"type": "Probe", "sped": 1}]}])",
     LoadErrorCode::UnknownField, "a", "sped"},
    {"unknown object key", R"([{"id": "a", "colour": "red"}])", LoadErrorCode::UnknownField, "a",
     "colour"},
    {"unknown file key", R"({"scene": "T", "objets": []})", LoadErrorCode::UnknownField, "",
     "objets"},
    {"int refuses a fraction", R"([{"id": "a", "components": [{"type": "Probe", "count": 1.5}]}])",
     LoadErrorCode::WrongType, "a", "count"},
    {"int refuses overflow",
     R"([{"id": "a", "components": [{"type": "Probe", "count": 3000000000}]}])",
     LoadErrorCode::WrongType, "a", "count"},
    {"float refuses a string",
     R"([{"id": "a", "components": [{"type": "Probe", "speed": "fast"}]}])",
     LoadErrorCode::WrongType, "a", "speed"},
    {"float refuses out of range",
     R"([{"id": "a", "components": [{"type": "Probe", "speed": 1e300}]}])",
     LoadErrorCode::WrongType, "a", "speed"},
    {"vec3 needs three", R"([{"id": "a", "components": [{"type": "Probe", "v3": [1, 2]}]}])",
     LoadErrorCode::WrongType, "a", "v3"},
    {"colour channel above 1",
     R"([{"id": "a", "components": [{"type": "Probe", "tint": [2, 0, 0]}]}])",
     LoadErrorCode::WrongType, "a", "tint"},
    {"colour bad hex", R"([{"id": "a", "components": [{"type": "Probe", "tint": "#ff00zz"}]}])",
     LoadErrorCode::WrongType, "a", "tint"},
    {"array element of the wrong kind",
     R"([{"id": "a", "components": [{"type": "Probe", "ints": [1, "x"]}]}])",
     LoadErrorCode::WrongType, "a", "ints"},
    {"null for a non-reference",
     R"([{"id": "a", "components": [{"type": "Probe", "label": null}]}])", LoadErrorCode::WrongType,
     "a", "label"},
    {"position not a vector", R"([{"id": "a", "position": "up"}])", LoadErrorCode::WrongType, "a",
     "position"},
    {"component ref to an object without one",
     R"([{"id": "a", "components": [{"type": "Probe", "peer": {"ref": "b"}}]}, {"id": "b"}])",
     LoadErrorCode::WrongType, "a", "peer"},
    {"component ref naming another type",
     R"([{"id": "a", "components": [{"type": "Probe", "peer": {"ref": "a", "component": "Wired"}}]}])",
     LoadErrorCode::WrongType, "a", "peer"},
    {"object ref naming a component",
     R"([{"id": "a", "components": [{"type": "Probe", "target": {"ref": "a", "component": "Probe"}}]}])",
     LoadErrorCode::WrongType, "a", "target"},
    {"dangling reference",
     R"([{"id": "a", "components": [{"type": "Probe", "target": {"ref": "ghost"}}]}])",
     LoadErrorCode::DanglingReference, "a", "target"},
    {"dangling reference in an array",
     R"([{"id": "a", "components": [{"type": "Probe", "objs": [{"ref": "a"}, {"ref": "ghost"}]}]}])",
     LoadErrorCode::DanglingReference, "a", "objs"},
    {"named component missing on the target",
     R"([{"id": "a", "components": [{"type": "Probe", "peer": {"ref": "b", "component": "Probe"}}]}, {"id": "b"}])",
     LoadErrorCode::DanglingReference, "a", "peer"},
    {"dangling parent", R"([{"id": "a", "parent": "ghost"}])", LoadErrorCode::DanglingReference,
     "a", "parent"},
    {"missing required reference",
     R"([{"id": "a", "components": [{"type": "Wired", "probe": {"ref": "b"}}]}, {"id": "b", "components": [{"type": "Probe"}]}])",
     LoadErrorCode::MissingRequiredReference, "a", "needed"},
    {"null required reference",
     R"([{"id": "a", "components": [{"type": "Wired", "needed": null, "probe": {"ref": "b"}}]}, {"id": "b", "components": [{"type": "Probe"}]}])",
     LoadErrorCode::MissingRequiredReference, "a", "needed"},
    {"required reference missing in a prefab",
     R"({"scene": "T", "prefabs": [{"id": "p", "components": [{"type": "Wired"}]}]})",
     LoadErrorCode::MissingRequiredReference, "p", "needed"},
    {"duplicate id", R"([{"id": "a"}, {"id": "a"}])", LoadErrorCode::DuplicateId, "a", "id"},
    {"id shared with a prefab", R"([{"id": "tpl"}])", LoadErrorCode::DuplicateId, "tpl", "id"},
    {"instance child id clash", R"([{"id": "i", "prefab": "tpl"}, {"id": "i/Kid"}])",
     LoadErrorCode::DuplicateId, "i/Kid", "id"},
    {"missing id", R"([{"name": "a"}])", LoadErrorCode::BadStructure, "", "id"},
    {"unknown prefab", R"([{"id": "i", "prefab": "nope"}])", LoadErrorCode::UnknownPrefab, "i",
     "prefab"},
    {"instance of a scene object", R"([{"id": "a"}, {"id": "i", "prefab": "a"}])",
     LoadErrorCode::UnknownPrefab, "i", "prefab"},
    {"override path not in the prefab",
     R"([{"id": "i", "prefab": "tpl", "overrides": {"Nope": {"Probe": {"count": 1}}}}])",
     LoadErrorCode::BadOverride, "i", "Nope"},
    {"override component not on the child",
     R"([{"id": "i", "prefab": "tpl", "overrides": {"Kid": {"Probe": {"count": 1}}}}])",
     LoadErrorCode::BadOverride, "i", "Probe"},
    {"override of an unknown field",
     R"([{"id": "i", "prefab": "tpl", "overrides": {"": {"Probe": {"cont": 1}}}}])",
     LoadErrorCode::UnknownField, "i", "cont"},
    {"override value of the wrong kind",
     R"([{"id": "i", "prefab": "tpl", "overrides": {"": {"Probe": {"count": "x"}}}}])",
     LoadErrorCode::WrongType, "i", "count"},
    {"overrides without prefab", R"([{"id": "a", "overrides": {}}])", LoadErrorCode::BadStructure,
     "a", "overrides"},
    {"parent cycle", R"([{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}])",
     LoadErrorCode::BadStructure, "a", "parent"},
    {"self parent", R"([{"id": "a", "parent": "a"}])", LoadErrorCode::BadStructure, "a", "parent"},
    {"prefab parent cycle",
     R"({"scene": "T", "prefabs": [{"id": "p", "parent": "q"}, {"id": "q", "parent": "p"}]})",
     LoadErrorCode::BadStructure, "p", "parent"},
    {"scene object parented to a prefab", R"([{"id": "a", "parent": "tpl"}])",
     LoadErrorCode::BadStructure, "a", "parent"},
    {"no scene name", R"({"objects": []})", LoadErrorCode::BadStructure, "", "scene"},
    {"object entry not an object", R"([1, 2])", LoadErrorCode::BadStructure, "", "objects"},
    {"include outside prefabs/", R"({"scene": "T", "include": ["../scenes/Good.json"]})",
     LoadErrorCode::WrongType, "", "include"},
    {"include missing", R"({"scene": "T", "include": ["none.json"]})", LoadErrorCode::FileNotFound,
     "", "include"},
    {"error inside an included prefab", R"({"scene": "T", "include": ["bad_prefab.json"]})",
     LoadErrorCode::DanglingReference, "bp", "target", "prefabs/bad_prefab.json"},
    {"number beyond the double range",
     R"([{"id": "a", "components": [{"type": "Probe", "speed": 1e400}]}])",
     LoadErrorCode::WrongType, "", "objects[0].components[0].speed"},
    {"key written twice", R"([{"id": "a", "tag": "x", "tag": "y"}])", LoadErrorCode::BadStructure,
     "", "objects[0].tag"},
};

class LoadErrors : public ::testing::TestWithParam<Refusal> {
 protected:
  // Runs again for every row against the same global registry, so registration has to put up with
  // being repeated.
  void SetUp() override { testing_data::registerDataTestTypes(TypeRegistry::global()); }
  // Rooted at the assets folder so that rows with an include can reach real prefab files, although
  // the scene text itself comes from memory.
  SceneFiles files{kAssets};
};

TEST_P(LoadErrors, RefusedWithCodeFileObjectAndField) {
  const Refusal& r = GetParam();
  try {
    // The second argument is just the name that errors report; the text is not read from a file
    // called that.
    files.prepareText(sceneText(r.objects), "fixture.json");
    // FAIL records the failure and returns from the test, so an accepted scene never gets as far
    // as the checks. An exception of another type is not caught here and fails the test as well.
    FAIL() << "accepted: " << r.label;
  } catch (const SceneLoadError& e) {
    const LoadError& err = e.error();
    // Comparing the names makes a mismatch readable in the output, and the std::string on one side
    // makes it a comparison of text. The full message is added because a wrong code often means
    // that a different check fired first.
    EXPECT_EQ(loadErrorCodeName(err.code), std::string(loadErrorCodeName(r.code))) << err.message();
    EXPECT_EQ(err.file, r.file) << err.message();
    EXPECT_EQ(err.objectId, r.objectId) << err.message();
    EXPECT_EQ(err.field, r.field) << err.message();
    EXPECT_FALSE(err.detail.empty());
    // A row without an object id has nothing to look for in the message.
    if (*r.objectId) {
      EXPECT_NE(err.message().find(std::string("object '") + r.objectId + "'"), std::string::npos);
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the label is
// rewritten: "include outside prefabs/" becomes "include_outside_prefabs_".
INSTANTIATE_TEST_SUITE_P(Table, LoadErrors, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& i) {
                           std::string n;
                           // The cast to unsigned char matters because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (const char* c = i.param.label; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

TEST(LoadErrorsSyntax, CarriesLineAndColumn) {
  testing_data::registerDataTestTypes(TypeRegistry::global());
  SceneFiles files{kAssets};
  const std::string text =
      "// comments are fine\n{\n  \"scene\": \"T\",\n  \"objects\": [{\"id\": \"a\",, }]\n}\n";
  try {
    files.prepareText(text, "broken.json");
    FAIL() << "accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(e.error().code, LoadErrorCode::Syntax);
    EXPECT_EQ(e.error().file, "broken.json");
    EXPECT_EQ(e.error().line, 4);
    EXPECT_EQ(e.error().column, 26);  // the second comma
    EXPECT_NE(e.error().message().find("broken.json: line 4, column 26: "), std::string::npos)
        << e.error().message();
  }
}

// Not only syntax: every refusal points at the value it is about.
TEST(LoadErrorsSyntax, RefusalsCarryThePlaceOfTheValue) {
  testing_data::registerDataTestTypes(TypeRegistry::global());
  SceneFiles files{kAssets};
  // On the third line the tint array opens at column 31, while the offending 2 stands at column
  // 35. The place reported is therefore that of the whole field value, and the channel number in
  // the message narrows it down. Channels count from 0, so the middle one is channel 1.
  const std::string text =
      "{\"scene\": \"T\", \"objects\": [\n"
      "  {\"id\": \"a\", \"components\": [\n"
      "    {\"type\": \"Probe\", \"tint\": [0, 2, 0]}]}]}";
  try {
    files.prepareText(text, "placed.json");
    FAIL() << "accepted";
  } catch (const SceneLoadError& e) {
    // Compares the whole message, so any change to its wording, its separators or the order of its
    // parts has to be repeated here.
    EXPECT_EQ(e.error().message(),
              "placed.json: line 3, column 31: object 'a': field 'tint': Probe.tint: channel 1 is "
              "2; channels are 0..1");
  }
}

TEST(LoadErrorsSyntax, DeepNestingIsRefusedNotRecursed) {
  SceneFiles files{kAssets};
  // The brackets balance and the text is well-formed JSON, so depth is the thing to refuse and
  // Syntax would be the wrong code. A parser that called itself once per bracket would need 100000
  // nested calls and could exhaust the stack, ending the test process instead of failing one test.
  std::string deep =
      R"({"scene": "T", "objects": [{"id": "a", "components": [{"type": "Probe", "ints": )" +
      std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
  try {
    files.prepareText(deep, "deep.json");
    FAIL() << "accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(e.error().code, LoadErrorCode::BadStructure);
  }
}

TEST(LoadErrorsFiles, MissingSceneAndMismatchedName) {
  SceneFiles files{kAssets};
  // Turns the outcome of prepare into a code that can be compared.
  auto codeOf = [&](const std::string& name) {
    try {
      files.prepare(name);
    } catch (const SceneLoadError& e) {
      return e.error().code;
    }
    // Reached when the scene was accepted. Syntax serves as the marker because none of the
    // expectations below asks for it.
    return LoadErrorCode::Syntax;
  };
  EXPECT_EQ(codeOf("Nowhere"), LoadErrorCode::FileNotFound);
  // Good exists in that folder, but a scene is asked for by name, and a name that walks through
  // folders counts as not found.
  EXPECT_EQ(codeOf("../scenes/Good"), LoadErrorCode::FileNotFound);
  EXPECT_EQ(codeOf("Misnamed"), LoadErrorCode::BadStructure) << "its \"scene\" says Other";
}

}  // namespace
}  // namespace ft
