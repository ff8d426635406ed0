/*
 * Gives notices and errors their printable names and carries queued notifications to the handlers
 * registered for them. deliverPending() takes the queue as one batch and runs the matching
 * handlers in registration order. Handlers may call on() and off() while it runs, because
 * delivering_ holds back the erasing of entries until the delivery is over; until then a removed
 * entry stays in handlers_ with a null handler and is skipped. With tracing on, delivered
 * notifications and the calls given to traceCall() are also written to the trace as text lines.
 */
#include "platform/ad_network.h"

#include <cstdio>

#include <algorithm>
#include <iterator>

namespace ft {

std::string_view adNoticeName(AdNotice n) {
  // No default label, so a compiler that checks enum switches can point out a notice added without
  // a name.
  switch (n) {
    case AdNotice::SdkInitialized:
      return "SdkInitialized";
    case AdNotice::InterstitialLoaded:
      return "InterstitialLoaded";
    case AdNotice::InterstitialLoadFailed:
      return "InterstitialLoadFailed";
    case AdNotice::InterstitialDisplayFailed:
      return "InterstitialDisplayFailed";
    case AdNotice::InterstitialHidden:
      return "InterstitialHidden";
    case AdNotice::InterstitialRevenuePaid:
      return "InterstitialRevenuePaid";
    case AdNotice::RewardedLoaded:
      return "RewardedLoaded";
    case AdNotice::RewardedLoadFailed:
      return "RewardedLoadFailed";
    case AdNotice::RewardedDisplayFailed:
      return "RewardedDisplayFailed";
    case AdNotice::RewardedDisplayed:
      return "RewardedDisplayed";
    case AdNotice::RewardedClicked:
      return "RewardedClicked";
    case AdNotice::RewardedHidden:
      return "RewardedHidden";
    case AdNotice::RewardedReceivedReward:
      return "RewardedReceivedReward";
    case AdNotice::RewardedRevenuePaid:
      return "RewardedRevenuePaid";
    case AdNotice::BannerLoaded:
      return "BannerLoaded";
    case AdNotice::BannerLoadFailed:
      return "BannerLoadFailed";
    case AdNotice::BannerClicked:
      return "BannerClicked";
    case AdNotice::BannerRevenuePaid:
      return "BannerRevenuePaid";
  }
  return "?";
}

// The notices whose notification carries an error code; FakeAdNetwork::fire() uses this to decide
// whether to fill one in.
bool adNoticeHasError(AdNotice n) {
  return n == AdNotice::InterstitialLoadFailed || n == AdNotice::InterstitialDisplayFailed ||
         n == AdNotice::RewardedLoadFailed || n == AdNotice::RewardedDisplayFailed ||
         n == AdNotice::BannerLoadFailed;
}

namespace {
struct ErrorName {
  AdErrorCode code;
  std::string_view name;
};
// Read in both directions, by adErrorName() and parseAdErrorCode(). A code left out of the table
// prints as "Unspecified", and its name does not parse.
constexpr ErrorName kErrorNames[] = {
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::InternalError, "InternalError"},
    {AdErrorCode::InvalidAdUnit, "InvalidAdUnit"},
    {AdErrorCode::SdkNotInitialized, "SdkNotInitialized"},
    {AdErrorCode::AdNotReady, "AdNotReady"},
    {AdErrorCode::AdAlreadyShowing, "AdAlreadyShowing"},
};
}  // namespace

std::string_view adErrorName(AdErrorCode c) {
  for (const ErrorName& e : kErrorNames)
    if (e.code == c) return e.name;
  return "Unspecified";
}

// The match is exact, including case. An unknown name gives nullopt, which a caller can tell apart
// from the real code Unspecified.
std::optional<AdErrorCode> parseAdErrorCode(std::string_view name) {
  for (const ErrorName& e : kErrorNames)
    if (e.name == name) return e.code;
  return std::nullopt;
}

int AdNetwork::on(AdNotice notice, Handler handler, WeakLife guard) {
  // Remembers whether a guard was given at all, so that a handler registered without one is not
  // taken for one whose guard has died.
  bool guarded = guard.block() != nullptr;
  handlers_.push_back(Entry{nextId_, notice, std::move(handler), std::move(guard), guarded});
  return nextId_++;
}

void AdNetwork::off(int id) {
  for (Entry& e : handlers_)
    if (e.id == id) e.handler = nullptr;  // erased after delivery; indices stay valid meanwhile
  if (!delivering_) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
}

// Counts the handlers that would still run: during a delivery the vector can also hold entries
// already switched off, and entries with a dead guard stay until a delivery meets them.
size_t AdNetwork::handlerCount(AdNotice notice) const {
  return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) {
    return e.notice == notice && e.handler && (!e.guarded || e.guard.alive());
  }));
}

size_t AdNetwork::deliverPending() {
  // Only what is queued now: handlers that call the SDK queue their consequences for the next
  // frame instead of recursing.
  std::deque<AdNotification> batch;
  batch.swap(queue_);
  ++delivering_;
  for (const AdNotification& n : batch) {
    if (tracing()) trace_->emit("ads notice " + describeAdNotification(n));
    // Index loop: a handler may register further handlers (the adapter does so on
    // SdkInitialized); they see the notifications after this one.
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].notice != n.notice || !handlers_[i].handler) continue;
      if (handlers_[i].guarded && !handlers_[i].guard.alive()) {
        handlers_[i].handler = nullptr;
        continue;
      }
      // The copy also keeps the function alive when the handler calls off() with its own id, which
      // nulls the stored one in the middle of the call.
      Handler h = handlers_[i].handler;  // the vector may grow during the call
      h(n);
    }
  }
  --delivering_;
  // If a handler calls deliverPending() itself, the count is still above zero at the end of the
  // inner run, so the erase is left to the outermost one and the indices of its loop stay valid.
  if (!delivering_) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  return batch.size();
}

void AdNetwork::traceCall(std::string_view op, std::initializer_list<std::string_view> args) const {
  if (!tracing()) return;
  std::string line = "ads call ";
  line += op;
  for (std::string_view a : args) {
    line += " \"";
    line += a;
    line += '"';
  }
  trace_->emit(line);
}

void AdNetwork::traceCall(std::string_view op, const std::vector<std::string>& args) const {
  if (!tracing()) return;
  std::string line = "ads call ";
  line += op;
  for (const std::string& a : args) line += " \"" + a + "\"";
  trace_->emit(line);
}

// Optional parts appear only when set, as in: RewardedReceivedReward "u" reward coins 5. Revenue
// is left out at zero and otherwise keeps six significant digits, so 0.0123456789 prints as
// 0.0123457.
std::string describeAdNotification(const AdNotification& n) {
  std::string s(adNoticeName(n.notice));
  if (!n.adUnitId.empty()) s += " \"" + n.adUnitId + "\"";
  if (n.error) s += " error " + std::string(adErrorName(*n.error));
  if (n.reward) s += " reward " + n.reward->label + " " + std::to_string(n.reward->amount);
  if (n.info.revenue > 0) {
    char b[32];
    std::snprintf(b, sizeof b, " revenue %.6g", n.info.revenue);
    s += b;
  }
  return s;
}

const char* adFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "?";
}

}  // namespace ft
