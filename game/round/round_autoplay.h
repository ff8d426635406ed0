// RoundAutoplay: what every mini-game's autoplayer shares, written once. A subclass says
// which round manager is its game's and plays the running round from what a player
// can see; the base presses the start control on the home screen, notices the end of
// the round, prints one line per outcome, and presses on from the dialog after a
// short pause, as a player would.
//
//   class CookieAutoplay : public RoundAutoplay {
//    public:
//     CookieAutoplay(World& w, AutoplayConfig c) : RoundAutoplay(w, std::move(c), "Cookie") {}
//    protected:
//     RoundManager* manager() override { return Cookie_Game_Manager::instance.get(); }
//     const char* startOperation() const override { return "BT_Select_Cookie"; }
//     void play(RoundManager& m) override { /* tap a piece now and then */ }
//   };
//
// Lines: "autoplay: Cookie level 3 won after 11.2 s of 40 s" / "... lost after 7.9 s of 40 s"
// (the round's length, then the clock it started with).
// Rules: acts only while its manager is alive, so all autoplayers sit side by side for
// a whole session. mistake() is true with the configured chance; its draws come from
// the autoplayer's own random source, so a game's own draws stay as without it. Where
// one wrong move ends the round (a panel, a piece), drawSlip() makes the chance the
// round's, not each move's: a careful round has none, a careless one exactly one.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/world.h"

namespace ft {

class Button;
class RoundManager;

enum class RoundOutcomeKind { Won, Lost, Skipped };

using AutoplayPrint = std::function<void(const std::string&)>;

struct AutoplayConfig {
  AutoplayPrint print;  // empty: stdout
  double mistakes = 0;  // chance of a wrong move where the game offers one (0..1)
  uint64_t seed = 1;    // of the mistake draws
  uint64_t rounds = 0;  // the run quits on the dialog of this round (0: no limit)
};

// The rounds every autoplayer of a world has seen end, per scene.
class AutoplayTally : public System {
 public:
  struct Count {
    int won = 0, lost = 0, skipped = 0;
  };
  void add(const std::string& scene, RoundOutcomeKind kind);
  int rounds() const { return rounds_; }
  const std::vector<std::pair<std::string, Count>>& perScene() const { return scenes_; }
  // "autoplay summary: 9 rounds, 7 won, 2 lost, 0 skipped; RedLight 5 (4 won, 1 lost, 0
  // skipped); ..."
  std::string summary() const;

 private:
  std::vector<std::pair<std::string, Count>> scenes_;
  int rounds_ = 0;
};

// The first active button under `root` (itself or a child) bound to `op`.
Button* buttonCalling(GameObject* root, std::string_view op);

class RoundAutoplay : public System {
 public:
  RoundAutoplay(World& w, AutoplayConfig config, std::string scene);
  void configure(AutoplayConfig config);
  void update(float dt) final;

 protected:
  // This game's live round manager, or null.
  virtual RoundManager* manager() = 0;
  // The operation of the home screen's start control.
  virtual const char* startOperation() const = 0;
  // Presses the start control; by default the home screen's button bound to it.
  virtual void pressStart(RoundManager& m);
  // A new scene of this game was entered (reset per-round state here).
  virtual void onSceneBegin(RoundManager& /*m*/) {}
  // Each frame while the round runs.
  virtual void play(RoundManager& m) = 0;
  // Each frame while the round is not running (home screen, countdown, dialogs).
  virtual void idle(RoundManager& /*m*/) {}
  // The stored level key of this game, for the printed level.
  virtual const char* levelKey(RoundManager& m) const;

  bool mistake();
  // A careless round (chance: the mistakes setting) slips once, at one of its first
  // `decisions` decisions; the index of that decision, or -1 for a careful round.
  int drawSlip(int decisions);
  World& world() { return world_; }
  double now() const { return world_.time().time; }

 private:
  void beginScene(RoundManager& m);
  void report(RoundManager& m);
  void pressOn(RoundManager& m);
  void out(const std::string& line);
  AutoplayTally& tally();

  World& world_;
  AutoplayConfig config_;
  std::string scene_;
  RandomSource random_;
  int generation_ = -1;
  bool startPressed_ = false, started_ = false, reported_ = false, pressed_ = false;
  bool lastRound_ = false;  // the round limit is reached: quit on the dialog
  double startTime_ = 0, dialogSince_ = -1;
  float clock_ = 0;  // seconds on the clock when the round started
  int level_ = 0;
};

// The summary of the autoplayers' rounds so far ("" when no autoplayer ran).
std::string autoplaySummary(World& w);

// Adds an autoplayer of type A (once per world); a later call only reconfigures it.
template <class A>
void installRoundAutoplay(World& w, AutoplayConfig config) {
  if (A* a = w.system<A>())
    a->configure(std::move(config));
  else
    w.addSystem<A>(w, std::move(config));
}

}  // namespace ft
