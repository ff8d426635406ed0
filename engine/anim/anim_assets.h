// Loading clip and controller data from the assets folder.
//
//   auto run = AnimAssets::shared().clips().get("Armature|run_empty_5");  // throws if absent
//   auto ctl = AnimAssets::shared().controllers().find("Runner");         // null if absent
//   std::vector<Clip> clips = loadClipFile(path);                          // strict, throws
//
// Clips come from <assetsRoot>/anim/clips/*.json, controllers from
// <assetsRoot>/anim/controllers/*.json (format: docs/animation-format.md). A folder
// is read once, on first use, files in name order; a file may hold several items.
// A file that is not JSON is left out whole; an item with bad data is left out
// alone; both are kept in loadErrors() and reported by get() for the names they
// hold. A name defined twice keeps its first definition. AnimAssets::shared()
// follows assetsRoot(): when the root changes it reads the new folders.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/clip.h"
#include "anim/controller.h"

namespace ft {

// Strict readers: every problem throws AnimDataError naming the file and item.
std::vector<Clip> loadClipFile(const std::filesystem::path& file);
std::vector<Clip> parseClipText(std::string_view json, const std::string& fileLabel);

class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path folder);
  std::shared_ptr<const Clip> find(std::string_view name);
  // Throws AnimDataError: the item's own load error, or that no file holds it.
  std::shared_ptr<const Clip> get(std::string_view name);
  // A clip made in code; replaces one of the same name.
  void add(Clip c);
  std::vector<std::string> names();
  const std::vector<std::string>& loadErrors();
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void ensureLoaded();
  std::filesystem::path folder_;
  bool loaded_ = false;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> failed_;  // item name -> error
  std::vector<std::string> errors_;
};

// Reads controllers and resolves their states' clips through `clips`.
std::vector<ControllerData> parseControllerText(std::string_view json, const std::string& fileLabel,
                                                ClipLibrary& clips);

class ControllerLibrary {
 public:
  ControllerLibrary(std::filesystem::path folder, ClipLibrary& clips);
  std::shared_ptr<const ControllerData> find(std::string_view name);
  std::shared_ptr<const ControllerData> get(std::string_view name);
  std::vector<std::string> names();
  const std::vector<std::string>& loadErrors();

 private:
  void ensureLoaded();
  std::filesystem::path folder_;
  ClipLibrary& clipLib_;
  bool loaded_ = false;
  std::map<std::string, std::shared_ptr<const ControllerData>, std::less<>> items_;
  std::map<std::string, std::string, std::less<>> failed_;
  std::vector<std::string> errors_;
};

// The clip and controller libraries of one assets root.
class AnimAssets {
 public:
  explicit AnimAssets(const std::filesystem::path& root);
  // The libraries of the current assetsRoot(), re-created when the root changes.
  static AnimAssets& shared();
  ClipLibrary& clips() { return clips_; }
  ControllerLibrary& controllers() { return controllers_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  ClipLibrary clips_;
  ControllerLibrary controllers_;
};

}  // namespace ft
