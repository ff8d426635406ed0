/*
 * Plays rounds unattended through one per-frame state machine: update presses start on the home
 * screen, hands running frames to play, then reports the result once and presses on from the
 * dialog. The flags latch each step so it happens once, and beginScene clears them when the
 * world's scene generation changes. Results go to an AutoplayTally kept in the world, so several
 * autoplayers share one count.
 */
#include "round/round_autoplay.h"

#include <algorithm>
#include <cstdio>

#include "core/prefs.h"
#include "round/round_manager.h"
#include "ui/button.h"

namespace ft {

namespace {
// Seconds to read a dialog before pressing on (unscaled: a dialog may stop the clock).
constexpr double kDialogPause = 1.3;

bool shown(const Ref<GameObject>& o) {
  return o && o->activeInHierarchy();
}
}  // namespace

Button* buttonCalling(GameObject* root, std::string_view op) {
  if (!root) return nullptr;
  // The operation is matched as a substring, so a call with more text around the name still
  // counts, and so does a longer name that contains it.
  for (Button* b : root->getComponentsInChildren<Button>())
    for (const std::string& c : b->calls)
      if (c.find(op) != std::string::npos) return b;
  return nullptr;
}

// config_ is declared before random_, so the seed is in place when random_ reads it.
RoundAutoplay::RoundAutoplay(World& w, AutoplayConfig config, std::string scene)
    : world_(w), config_(std::move(config)), scene_(std::move(scene)), random_(config_.seed) {}

void RoundAutoplay::configure(AutoplayConfig config) {
  // An empty print keeps the printer set earlier, which has to be moved out before config_ is
  // overwritten.
  if (!config.print) config.print = std::move(config_.print);
  config_ = std::move(config);
  random_.reseed(config_.seed);
}

void AutoplayTally::add(const std::string& scene, RoundOutcomeKind kind) {
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& e) { return e.first == scene; });
  // insert returns the new entry's position, which stays usable even if the vector had to
  // reallocate.
  if (it == scenes_.end()) it = scenes_.insert(scenes_.end(), {scene, Count{}});
  Count& c = it->second;
  (kind == RoundOutcomeKind::Won ? c.won : kind == RoundOutcomeKind::Lost ? c.lost : c.skipped)++;
  ++rounds_;
}

std::string AutoplayTally::summary() const {
  Count all;
  std::string parts;
  for (const auto& [scene, c] : scenes_) {
    all.won += c.won;
    all.lost += c.lost;
    all.skipped += c.skipped;
    char b[160];
    std::snprintf(b, sizeof b, "; %s %d (%d won, %d lost, %d skipped)", scene.c_str(),
                  c.won + c.lost + c.skipped, c.won, c.lost, c.skipped);
    parts += b;
  }
  char head[160];
  std::snprintf(head, sizeof head, "autoplay summary: %d rounds, %d won, %d lost, %d skipped",
                rounds_, all.won, all.lost, all.skipped);
  return head + parts;
}

std::string autoplaySummary(World& w) {
  AutoplayTally* t = w.system<AutoplayTally>();
  return t ? t->summary() : std::string();
}

// The tally is created when the first round is reported; until then autoplaySummary returns an
// empty string.
AutoplayTally& RoundAutoplay::tally() {
  if (AutoplayTally* t = world_.system<AutoplayTally>()) return *t;
  return world_.addSystem<AutoplayTally>();
}

bool RoundAutoplay::mistake() {
  // With mistakes at 0 the test stops early and no random number is drawn.
  return config_.mistakes > 0 && random_.value() < config_.mistakes;
}

int RoundAutoplay::drawSlip(int decisions) {
  if (!mistake() || decisions <= 0) return -1;
  return random_.range(0, decisions);
}

const char* RoundAutoplay::levelKey(RoundManager& m) const {
  return m.rules().levelKey;
}

void RoundAutoplay::update(float /*dt*/) {
  RoundManager* m = manager();
  if (!m) return;
  if (generation_ != world_.sceneGeneration()) beginScene(*m);

  if (m->IS_GAME_RUNNING) {
    if (!started_) {
      started_ = true;
      startTime_ = now();
      clock_ = m->timeLeft();
    }
    play(*m);
    return;
  }
  idle(*m);
  if (!started_) {
    if (!startPressed_ && shown(m->HomeScreen_Pannel)) {
      startPressed_ = true;
      pressStart(*m);
    }
    return;
  }
  if (!reported_) report(*m);
  pressOn(*m);
}

void RoundAutoplay::pressStart(RoundManager& m) {
  if (Button* b = buttonCalling(m.HomeScreen_Pannel.get(), startOperation())) b->press();
}

void RoundAutoplay::beginScene(RoundManager& m) {
  generation_ = world_.sceneGeneration();
  startPressed_ = started_ = reported_ = pressed_ = false;
  dialogSince_ = -1;
  // Read at the start, so the report names the level played even if a win has advanced the stored
  // one by then.
  level_ = Prefs::getInt(levelKey(m));
  onSceneBegin(m);
}

void RoundAutoplay::report(RoundManager& m) {
  reported_ = true;
  char line[160];
  // Levels are stored from 0: a stored 2 prints as 3, and a negative value prints as 1. Widening
  // before the addition avoids int overflow.
  const long long shownLevel = level_ < 0 ? 1 : static_cast<long long>(level_) + 1;
  std::snprintf(line, sizeof line, "autoplay: %s level %lld %s after %.1f s of %.0f s",
                scene_.c_str(), shownLevel, m.outcome() == RoundOutcome::Won ? "won" : "lost",
                now() - startTime_, static_cast<double>(clock_));
  out(line);
  AutoplayTally& t = tally();
  t.add(scene_, m.outcome() == RoundOutcome::Won ? RoundOutcomeKind::Won : RoundOutcomeKind::Lost);
  // The limit counts the rounds of all autoplayers in this world, not just this one's.
  lastRound_ = config_.rounds > 0 && static_cast<uint64_t>(t.rounds()) >= config_.rounds;
}

void RoundAutoplay::pressOn(RoundManager& m) {
  if (pressed_) return;
  GameObject* dialog = shown(m.LVL_Compl_Dialog)  ? m.LVL_Compl_Dialog.get()
                       : shown(m.Lvl_Fail_Dialog) ? m.Lvl_Fail_Dialog.get()
                                                  : nullptr;
  if (!dialog) return;
  const double t = world_.time().unscaledTime;
  // A negative value means no dialog has been seen yet. One first seen at 20.0 s is answered from
  // about 21.3 s on.
  if (dialogSince_ < 0) dialogSince_ = t;
  if (t - dialogSince_ < kDialogPause) return;
  pressed_ = true;
  // The last round of a limited run ends on its dialog, once the round has stored what
  // it stores there (the level advance comes with the complete dialog).
  if (lastRound_) {
    world_.quit();
    return;
  }
  if (shown(m.RateUs_Dialog)) m.RateUs_Dialog->SetActive(false);
  if (Button* b = buttonCalling(dialog, "Restart_BT"))
    b->press();
  else
    m.Restart_BT();
}

void RoundAutoplay::out(const std::string& line) {
  if (config_.print)
    config_.print(line);
  else
    std::printf("%s\n", line.c_str());
}

}  // namespace ft
