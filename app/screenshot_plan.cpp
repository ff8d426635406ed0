/*
 * Answers after each drawn frame which picture files are due, moving one cursor through a
 * time-sorted list, and holds the final picture for a frame count or the run's end.
 */
#include "screenshot_plan.h"

#include <algorithm>

namespace ft {

ScreenshotPlan::ScreenshotPlan(const AppOptions& o, bool scriptStops)
    : final_(o.screenshot), at_(o.screenshotsAt) {
  std::stable_sort(at_.begin(), at_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  finalDone_ = final_.empty();
  if (o.frames) finalFrame_ = *o.frames;
  finalAtStop_ = !o.frames && scriptStops;
}

std::vector<std::string> ScreenshotPlan::due(uint64_t framesDrawn, double unscaledTime) {
  std::vector<std::string> out;
  // A loop, because one long frame can pass several moments.
  while (next_ < at_.size() && unscaledTime + 1e-9 >= at_[next_].first)
    out.push_back(at_[next_++].second);
  if (!finalDone_ && !finalAtStop_ && framesDrawn >= finalFrame_) {
    out.push_back(final_);
    finalDone_ = true;
  }
  return out;
}

std::vector<std::string> ScreenshotPlan::atEnd() {
  if (finalDone_) return {};
  finalDone_ = true;
  return {final_};
}

}  // namespace ft
