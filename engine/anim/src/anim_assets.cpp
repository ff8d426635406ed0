/*
 * Reads the clip and controller folders on first use and serves their items by name. Each library
 * calls ensureLoaded() before it answers, and loadFolder() then sorts the results into items by
 * name, failure messages by name and a list of error messages. find() returns null for a name
 * without an item, while get() goes through getOrThrow() and reports why the item is absent.
 * Controllers are read against the clip library of the same AnimAssets, which shared() rebuilds
 * when the assets root changes.
 */
#include "anim/anim_assets.h"

#include <algorithm>
#include <system_error>

#include "core/assets.h"
#include "core/log.h"
#include "named_items.h"
#include "readers.h"

namespace ft {

namespace {

// Filesystem errors go into `ec` instead of being thrown, so a missing folder gives an empty list.
std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  // Directory order is unspecified; sorting makes the file that wins a duplicate name the same on
  // every run.
  std::sort(out.begin(), out.end());
  return out;
}

// Shared by both libraries: read each file, keep the first definition of a name,
// remember what failed by name.
template <class T, class Read>
void loadFolder(const std::filesystem::path& folder, const char* kind, Read read,
                std::map<std::string, std::shared_ptr<const T>, std::less<>>& items,
                std::map<std::string, std::string, std::less<>>& failed,
                std::vector<std::string>& errors, std::map<std::string, std::string>& origin) {
  for (const auto& file : jsonFiles(folder)) {
    std::vector<std::pair<std::string, std::string>> bad;
    std::vector<T> got;
    try {
      got = read(readJsonFile(file), file.string(), &bad);
    } catch (const JsonError& e) {
      errors.push_back(e.what());
      continue;
    } catch (const AnimDataError& e) {
      // Nothing from this file is kept, and since the names in it are unknown, `failed` gets no
      // entry; getOrThrow() shows these messages for a name it can't find.
      errors.push_back(e.what());  // the file as a whole: not JSON, or the wrong shape
      continue;
    }
    for (auto& [name, msg] : bad) {
      errors.push_back(msg);
      // A bad item doesn't shadow a good one loaded from an earlier file, and emplace keeps the
      // first message when a name fails twice.
      if (!name.empty() && !items.count(name)) failed.emplace(name, msg);
      // No one can ask for an item without a name, so no one would ever say it was refused.
      if (name.empty()) log(msg);
    }
    for (T& item : got) {
      // Copied because the item is moved from below while its name is still the key.
      std::string name = item.name;
      if (auto it = origin.find(name); it != origin.end()) {
        errors.push_back(jsonMessage({file.string(), 0, 0, kind + (" '" + name + "'"), {}},
                                     "already defined in " + it->second + "; this one is ignored"));
        continue;
      }
      origin[name] = file.string();
      // A good definition clears an earlier failure: if a.json has a bad "Run" and b.json a good
      // one, "Run" loads, and the message from a.json stays in `errors`.
      failed.erase(name);
      items.emplace(name, std::make_shared<const T>(std::move(item)));
    }
  }
}

template <class Map>
std::vector<std::string> keysOf(const Map& m) {
  std::vector<std::string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

// Answers from the most specific source: the item, then the message recorded for that name, then a
// general message listing every load error, since the name may be in a file that could not be
// read.
template <class T>
std::shared_ptr<const T> getOrThrow(
    const std::map<std::string, std::shared_ptr<const T>, std::less<>>& items,
    const std::map<std::string, std::string, std::less<>>& failed,
    const std::vector<std::string>& errors, const std::filesystem::path& folder, const char* kind,
    std::string_view name) {
  if (auto it = items.find(name); it != items.end()) return it->second;
  if (auto it = failed.find(name); it != failed.end()) throw AnimDataError(it->second);
  std::string msg =
      std::string("no ") + kind + " '" + std::string(name) + "' in " + folder.string();
  if (!errors.empty()) {
    msg += " (files with errors:";
    for (const auto& e : errors) msg += " " + e + ";";
    msg += ")";
  }
  throw AnimDataError(msg);
}

}  // namespace

// ------------------------------------------------------------------ clips

ClipLibrary::ClipLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

void ClipLibrary::ensureLoaded() {
  if (loaded_) return;
  // Set before reading, so a folder that is missing or has bad files is not read again; files
  // added later are not seen by this library.
  loaded_ = true;
  std::map<std::string, std::string> origin;
  for (const auto& [name, clip] : clips_) origin[name] = "code";
  loadFolder<Clip>(folder_, "clip", readClips, clips_, failed_, errors_, origin);
}

std::shared_ptr<const Clip> ClipLibrary::find(std::string_view name) {
  ensureLoaded();
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const Clip> ClipLibrary::get(std::string_view name) {
  ensureLoaded();
  return getOrThrow(clips_, failed_, errors_, folder_, "clip", name);
}

// Loading first makes the clip from code replace a file's clip of the same name. Whoever already
// holds the old clip, such as a loaded controller's state, keeps it through its shared_ptr.
void ClipLibrary::add(Clip c) {
  ensureLoaded();
  std::string name = c.name;
  failed_.erase(name);
  clips_[name] = std::make_shared<const Clip>(std::move(c));
}

std::vector<std::string> ClipLibrary::names() {
  ensureLoaded();
  return keysOf(clips_);
}

const std::vector<std::string>& ClipLibrary::loadErrors() {
  ensureLoaded();
  return errors_;
}

// ------------------------------------------------------------ controllers

ControllerLibrary::ControllerLibrary(std::filesystem::path folder, ClipLibrary& clips)
    : folder_(std::move(folder)), clipLib_(clips) {}

void ControllerLibrary::ensureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  std::map<std::string, std::string> origin;
  // Adds the clip library to the three arguments loadFolder() passes, so that clip names can be
  // resolved during the read.
  auto read = [this](std::string_view text, const std::string& file,
                     std::vector<std::pair<std::string, std::string>>* bad) {
    return readControllers(text, file, clipLib_, bad);
  };
  loadFolder<ControllerData>(folder_, "controller", read, items_, failed_, errors_, origin);
}

std::shared_ptr<const ControllerData> ControllerLibrary::find(std::string_view name) {
  ensureLoaded();
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

std::shared_ptr<const ControllerData> ControllerLibrary::get(std::string_view name) {
  ensureLoaded();
  return getOrThrow(items_, failed_, errors_, folder_, "controller", name);
}

std::vector<std::string> ControllerLibrary::names() {
  ensureLoaded();
  return keysOf(items_);
}

const std::vector<std::string>& ControllerLibrary::loadErrors() {
  ensureLoaded();
  return errors_;
}

// ------------------------------------------------------------------ assets

AnimAssets::AnimAssets(const std::filesystem::path& root)
    : root_(root),
      clips_(root / "anim" / "clips"),
      controllers_(root / "anim" / "controllers", clips_) {}

// A changed root destroys the previous AnimAssets, so references to it or its libraries must not
// be kept across the change; items held by shared_ptr live on.
AnimAssets& AnimAssets::shared() {
  static std::unique_ptr<AnimAssets> current;
  if (!current || current->root() != assetsRoot())
    current = std::make_unique<AnimAssets>(assetsRoot());
  return *current;
}

}  // namespace ft
