// When the window run writes its pictures: --screenshot FILE after --frames N (90 when
// not given) or when the script says stop, whichever comes first, and each
// --screenshot-at SECONDS FILE at the first frame drawn at or past that moment of
// unscaled game time. The run ends once the last picture is written.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "options.h"

namespace ft {

class ScreenshotPlan {
 public:
  // `scriptStops`: the run's script has a stop action.
  ScreenshotPlan(const AppOptions& o, bool scriptStops);
  // Whether the run takes pictures at all (a hidden window, fixed frame times).
  bool active() const { return !final_.empty() || !at_.empty(); }
  // The files due after a frame was drawn.
  std::vector<std::string> due(uint64_t framesDrawn, double unscaledTime);
  // The --screenshot file when the run ended (a script's stop, --seconds) before it was
  // written.
  std::vector<std::string> atEnd();
  bool finished() const { return finalDone_ && next_ >= at_.size(); }

 private:
  std::string final_;
  uint64_t finalFrame_ = 90;
  bool finalDone_ = true;
  bool finalAtStop_ = false;  // a script with a stop and no --frames: the picture is at stop
  std::vector<std::pair<double, std::string>> at_;
  size_t next_ = 0;
};

}  // namespace ft
