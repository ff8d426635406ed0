/*
 * Finds scene text on disk or takes it from the caller, and hands it to a new Preparer that looks
 * for prefabs under root_/prefabs. An unreadable scene file throws SceneLoadError with
 * FileNotFound, while an unreadable build list is logged and read as empty.
 */
#include <fstream>
#include <sstream>

#include "core/json_reader.h"
#include "core/log.h"
#include "preparer.h"

namespace ft {

namespace {
bool readFile(const std::filesystem::path& p, std::string& out) {
  std::error_code ec;
  // Opening a directory as a stream can succeed on some platforms, so it is refused first; the
  // error_code overload keeps this check from throwing.
  if (std::filesystem::is_directory(p, ec)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

[[noreturn]] void notFound(const std::string& file, const std::string& detail) {
  LoadError e;
  e.code = LoadErrorCode::FileNotFound;
  e.file = file;
  e.detail = detail;
  throw SceneLoadError(std::move(e));
}
}  // namespace

SceneFiles::SceneFiles(std::filesystem::path assetsRoot, const TypeRegistry& types)
    : root_(std::move(assetsRoot)), types_(&types) {}

std::unique_ptr<PreparedScene> SceneFiles::prepare(const std::string& sceneName) {
  // For example "Loading" gives scenes/Loading.json; this relative path is also the file name put
  // in the FileNotFound error.
  std::string rel = "scenes/" + sceneName + ".json";
  // Names come from data (build lists, buttons): keep them inside scenes/.
  if (sceneName.empty() || sceneName.find_first_of("/\\") != std::string::npos || sceneName == "..")
    notFound(rel, "no scene named '" + sceneName + "'");
  std::string text;
  if (!readFile(root_ / rel, text)) notFound(rel, "no scene file for '" + sceneName + "'");
  data_detail::Preparer p(root_ / "prefabs", *types_);
  return p.run(text, rel, &sceneName);
}

std::unique_ptr<SceneDocument> SceneFiles::prepareFile(const std::filesystem::path& file) const {
  std::string text;
  if (!readFile(file, text)) notFound(file.string(), "cannot read the file");
  data_detail::Preparer p(root_ / "prefabs", *types_);
  return p.run(text, file.string(), nullptr);
}

// fileName is not opened here; it only names the text, and prefabs are still looked for under
// root_.
std::unique_ptr<SceneDocument> SceneFiles::prepareText(std::string_view json,
                                                       const std::string& fileName) const {
  data_detail::Preparer p(root_ / "prefabs", *types_);
  return p.run(json, fileName, nullptr);
}

std::vector<std::string> SceneFiles::buildList() const {
  std::string text;
  if (!readFile(root_ / "scenes/build.json", text)) {
    log("scene build list missing: scenes/build.json");
    return {};
  }
  // The list is all or nothing: a JsonError at the third entry drops the two names already read.
  try {
    JsonDoc doc(text, "scenes/build.json");
    JsonAt at(doc);
    const nlohmann::json& list =
        at.at("scenes").array(at.need(at.rootObject(doc.root()), "scenes"));
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(at.at("scenes").at(i).str(list[i]));
    return out;
  } catch (const JsonError& e) {
    log(std::string("scene build list unreadable: ") + e.what());
    return {};
  }
}

}  // namespace ft
