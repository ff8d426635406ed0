// Tells the player, once each time it happens, that their progress has stopped being saved
// (a full disk, a read-only folder) and, once, that it is saved again. The store keeps the
// values in memory and retries on every write; this only watches what its last write said.
#pragma once

#include <string>

namespace ft {

class NoticeQueue;
class PrefsStore;

class SaveNotice {
 public:
  // Long enough to be read mid-round; the short default suits a copied link.
  static constexpr float kSeconds = 5.0f;

  // Compares the store's state with the last frame's and posts what changed.
  void check(const PrefsStore& prefs, NoticeQueue& notices);

 private:
  bool failing_ = false;
};

// "Progress is not being saved: the disk is full" from the store's "cannot write the progress
// store at PATH: the disk is full"; the path means nothing on screen.
std::string notSavedNotice(const std::string& writeProblem);

}  // namespace ft
