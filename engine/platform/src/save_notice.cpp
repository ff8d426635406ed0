#include "save_notice.h"

#include "core/prefs.h"
#include "platform/notices.h"
#include "platform/platform.h"

namespace ft {

std::string notSavedNotice(const std::string& writeProblem) {
  static constexpr std::string_view kStore = "cannot write the progress store at ";
  std::string text = Platform::kNotSavedNotice;
  const size_t colon = writeProblem.rfind(": ");
  // Only the store's own words about the place are for the player; anything else is for the log.
  if (writeProblem.starts_with(kStore) && colon != std::string::npos && colon >= kStore.size())
    text += writeProblem.substr(colon);
  return text;
}

void SaveNotice::check(const PrefsStore& prefs, NoticeQueue& notices) {
  const std::string problem = prefs.writeProblem();
  if (!problem.empty() && !failing_) notices.post(notSavedNotice(problem), kSeconds);
  if (problem.empty() && failing_) notices.post(Platform::kSavedAgainNotice, kSeconds);
  failing_ = !problem.empty();
}

}  // namespace ft
