// The window's size, position and fullscreen kept between runs: what is written is what
// comes back, and any file that cannot be trusted gives the defaults with a one-line note
// naming the file and the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/window_placement.h"

namespace ft::test {
namespace {

namespace fs = std::filesystem;

// Round-trips window placements through a file in a temporary folder, then gives the loader
// damaged files and both functions a blocked path. The fixture makes a folder per test, asks
// windowPlacementFile for the path inside it, and removes the folder afterwards. A save reports
// failure through its bool and the err string. A load has no failure result, so the tests compare
// what it returns with a default WindowPlacement and read the note.
class WindowPlacementFile : public ::testing::Test {
 protected:
  WindowPlacementFile() {
    static int n = 0;
    // The process id keeps test processes that run side by side apart, and the static counter does
    // the same for the tests within one process.
    dir = fs::temp_directory_path() /
          ("ft_placement_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::create_directories(dir);
    file = windowPlacementFile(dir / "progress.sqlite");
  }
  ~WindowPlacementFile() override {
    std::error_code ec;
    // A folder without write permission does not let its entries be deleted, so the owner's rights
    // come back first. The error_code overloads keep a failed cleanup from throwing out of the
    // destructor.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it. Binary mode keeps line-end bytes as given.
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path dir, file;
};

TEST_F(WindowPlacementFile, SitsBesideTheProgressStoreAndComesBackAsWritten) {
  EXPECT_EQ(file, dir / "window.json");
  const WindowPlacement cases[] = {
      {.width = 900, .height = 600, .x = 40, .y = -20, .fullscreen = false},
      {.width = 1920, .height = 1080, .x = 2000, .y = 0, .fullscreen = true},
      {.width = 320, .height = 320, .x = std::nullopt, .y = std::nullopt, .fullscreen = false},
  };
  for (const WindowPlacement& p : cases) {
    SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
    std::string err = "unset";
    ASSERT_TRUE(saveWindowPlacement(file, p, &err)) << err;
    // Preset so that the check below can tell an untouched note from one that was cleared.
    std::string note = "unset";
    EXPECT_EQ(loadWindowPlacement(file, &note), p);
    EXPECT_EQ(note, "unset") << "a good file leaves no note";
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));
  }
}

TEST_F(WindowPlacementFile, AMissingOrDamagedFileGivesTheDefaultsWithOneLine) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // absent: no file
    const char* noteHas;
  };
  // The binary case passes its length, 10, because a string built from the bare literal would stop
  // at the first of its two zero bytes.
  const Case cases[] = {
      {"no file yet", std::nullopt, "no saved window placement at"},
      {"empty", "", "window.json"},
      {"cut short", R"({"width": 1000, "hei)", "line 1"},
      {"not an object", "[1280, 720]", "must hold a JSON object"},
      {"an unknown key", R"({"width": 1000, "height": 700, "dpi": 2})", "unknown key 'dpi'"},
      {"width missing", R"({"height": 700})", "missing 'width'"},
      {"too small", R"({"width": 10, "height": 700})", "field 'width'"},
      {"too large", R"({"width": 1000, "height": 99999})", "field 'height'"},
      {"not whole", R"({"width": 1000.5, "height": 700})", "field 'width'"},
      {"text for a number", R"({"width": "wide", "height": 700})", "field 'width'"},
      {"x without y", R"({"width": 1000, "height": 700, "x": 5})", "field 'y'"},
      {"far off every screen", R"({"width": 1000, "height": 700, "x": 1e9, "y": 0})", "field 'x'"},
      {"fullscreen not a boolean", R"({"width": 1000, "height": 700, "fullscreen": 1})",
       "field 'fullscreen'"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "window.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The cases share one folder, so a case without text would otherwise load the file of the case
    // before it.
    fs::remove(file, ec);
    if (c.text) write(*c.text);
    std::string note;
    EXPECT_EQ(loadWindowPlacement(file, &note), WindowPlacement{});
    EXPECT_NE(note.find(c.noteHas), std::string::npos) << note;
    EXPECT_NE(note.find("the window opens at 1280x720, centred"), std::string::npos) << note;
    EXPECT_EQ(note.find('\n'), std::string::npos) << "one line";
    if (c.text) {
      EXPECT_NE(note.find(file.string()), std::string::npos) << note;
    }
  }
}

TEST_F(WindowPlacementFile, AFolderInTheWayIsAReasonNotACrash) {
  fs::create_directories(file);  // a folder where the file belongs
  std::string note;
  EXPECT_EQ(loadWindowPlacement(file, &note), WindowPlacement{});
  EXPECT_NE(note.find(file.string()), std::string::npos) << note;

  std::string err;
  EXPECT_FALSE(saveWindowPlacement(file, WindowPlacement{}, &err));
  EXPECT_NE(err.find("cannot save the window placement to " + file.string()), std::string::npos)
      << err;
  if (::geteuid() != 0) {  // root writes anywhere
    // Must come before the permission change, since afterwards the entry could not be removed.
    // With it gone, the second failure comes from the read-only folder alone.
    fs::remove_all(file);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(saveWindowPlacement(file, WindowPlacement{}, &err));
    EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace ft::test
