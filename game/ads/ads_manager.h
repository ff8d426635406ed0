// The game's one ad facade: round managers ask it for banners, interstitials and
// rewarded videos; it forwards to the network adapter when one exists and owns the
// reward rule (a paid-out rewarded video skips the current level).
//
//   if (ADS_Manager::instance) ADS_Manager::instance->ShowInterstitial();
//
// Rules: persistent (survives scene loads); the first copy stays, later copies
// destroy themselves at creation. Every request writes its fixed log line, with or
// without an adapter. A banner request waits 0.2 s of scaled time before it forwards
// (several may wait at once; each forwards once). The adapter is Mediation_ADS_Manager.
#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace ft {

class TypeRegistry;

// What a paid-out rewarded video skips: the live round manager.
class LevelSkipTarget {
 public:
  virtual void SKIP_LEVEL_BTN() = 0;

 protected:
  ~LevelSkipTarget() = default;
};

class ADS_Manager : public Behaviour {
 public:
  static inline Ref<ADS_Manager> instance;

  void Awake() override;

  void Show_Banner_ADS();
  void HideBanner_ADS();
  void ShowInterstitial();
  void ShowRewardedVideo();
  // Skips the level of whichever round manager is live (none in the loading scene).
  void Add_Reward_Method_Call();

  // The reward's target from now until `owner` goes (a later call replaces it). Kept
  // class-wide, so a round started before the facade exists still gets its skip.
  static void setLevelSkipTarget(Behaviour& owner, LevelSkipTarget& target);

 private:
  Routine Wait_Show_Banner();

  static inline Ref<Behaviour> skipOwner_;
  static inline LevelSkipTarget* skipTarget_ = nullptr;
};

void registerAds(TypeRegistry& r);

}  // namespace ft
