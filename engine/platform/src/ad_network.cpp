#include "platform/ad_network.h"

#include <algorithm>
#include <iterator>

namespace ft {

std::string_view adNoticeName(AdNotice n) {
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

std::optional<AdErrorCode> parseAdErrorCode(std::string_view name) {
  for (const ErrorName& e : kErrorNames)
    if (e.name == name) return e.code;
  return std::nullopt;
}

int AdNetwork::on(AdNotice notice, Handler handler, WeakLife guard) {
  bool guarded = guard.block() != nullptr;
  handlers_.push_back(Entry{nextId_, notice, std::move(handler), std::move(guard), guarded});
  return nextId_++;
}

void AdNetwork::off(int id) {
  for (Entry& e : handlers_)
    if (e.id == id) e.handler = nullptr;  // erased after delivery; indices stay valid meanwhile
  if (!delivering_) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
}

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
    // Index loop: a handler may register further handlers (the adapter does so on
    // SdkInitialized); they see the notifications after this one.
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].notice != n.notice || !handlers_[i].handler) continue;
      if (handlers_[i].guarded && !handlers_[i].guard.alive()) {
        handlers_[i].handler = nullptr;
        continue;
      }
      Handler h = handlers_[i].handler;  // the vector may grow during the call
      h(n);
    }
  }
  --delivering_;
  if (!delivering_) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  return batch.size();
}

}  // namespace ft
