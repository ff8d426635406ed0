/*
 * Reads and writes the window's placement as JSON. The helpers under read stop at the first bad
 * field by throwing; loadWindowPlacement catches that and returns a fresh default placement, so
 * good fields of a bad file are not used. saveWindowPlacement writes what read accepts and reports
 * failures through its error text.
 */
#include "platform/sdl/window_placement.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "core/json_reader.h"

namespace ft {

namespace {

std::string defaultsText() {
  return std::to_string(WindowPlacement::kDefaultWidth) + "x" +
         std::to_string(WindowPlacement::kDefaultHeight) + ", centred";
}

// Checked as a double, so 1280.0 passes and 1280.5 does not. The range test must precede the cast,
// since converting a double that does not fit an int is undefined.
int wholeNumber(const JsonAt& at, const nlohmann::json& obj, const char* key, int lo, int hi) {
  const nlohmann::json& v = at.need(obj, key);
  const JsonAt field = at.at(key);
  if (!v.is_number()) field.fail(std::string("expected a number, found ") + jsonKindName(v), &v);
  const double d = v.get<double>();
  if (d != std::floor(d) || d < lo || d > hi)
    field.fail("expected a whole number in " + std::to_string(lo) + ".." + std::to_string(hi) +
                   ", found " + v.dump(),
               &v);
  return static_cast<int>(d);
}

WindowPlacement read(const std::filesystem::path& file) {
  JsonDoc doc(readJsonFile(file), file.string());
  JsonAt at(doc);
  const nlohmann::json& root = at.rootObject(doc.root());
  at.onlyKeys(root, {"width", "height", "x", "y", "fullscreen"});
  WindowPlacement p;
  p.width = wholeNumber(at, root, "width", WindowPlacement::kMinSide, WindowPlacement::kMaxSide);
  p.height = wholeNumber(at, root, "height", WindowPlacement::kMinSide, WindowPlacement::kMaxSide);
  // The error names the missing one: a file with only x is told about y.
  if (root.contains("x") != root.contains("y"))
    at.at(root.contains("x") ? "y" : "x").fail("x and y come together or not at all");
  if (root.contains("x")) {
    p.x = wholeNumber(at, root, "x", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset);
    p.y = wholeNumber(at, root, "y", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset);
  }
  if (root.contains("fullscreen")) p.fullscreen = at.at("fullscreen").boolean(root["fullscreen"]);
  return p;
}

}  // namespace

std::filesystem::path windowPlacementFile(const std::filesystem::path& prefsPath) {
  return prefsPath.parent_path() / "window.json";
}

WindowPlacement loadWindowPlacement(const std::filesystem::path& file, std::string* note) {
  std::string why;
  std::error_code ec;
  // With an error code exists does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(file, ec)) {
    why = "no saved window placement at " + file.string();
  } else {
    try {
      return read(file);
    } catch (const JsonError& e) {
      why = e.what();
    } catch (const std::exception& e) {
      // Other exceptions may not say which file they concern, so its name is put in front.
      why = file.string() + ": " + e.what();
    }
  }
  if (note) *note = why + "; the window opens at " + defaultsText();
  return {};
}

bool saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p,
                         std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot save the window placement to " + file.string() + ": " + what;
    return false;
  };
  nlohmann::json j = {{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  // Written as a pair or left out, because read refuses one without the other.
  if (p.x && p.y) {
    j["x"] = *p.x;
    j["y"] = *p.y;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail(ec.message());
  // The temporary file sits in the same folder, so the rename stays within one file system and can
  // replace the old file in one step.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return fail("the folder cannot be written");
    out << j.dump(2) << "\n";
    // Closing flushes the buffered text, so a full disk may show only now; the stream is tested
    // after it, before the old file is replaced.
    out.close();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return fail("the disk refused the write");
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // A separate code for the clean-up keeps the rename's reason in ec for the message.
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return fail(ec.message());
  }
  return true;
}

}  // namespace ft
