/*
 * Keeps the stick's held flag, axes and handle position in step and tells listeners about changes.
 * hold() and release() both go through setAxes, while drop() bypasses it to stay silent.
 */
#include "ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "core/world.h"
#include "ui/actions.h"
#include "ui/ui_system.h"

namespace ft {

Joystick* Joystick::find(std::string_view name) {
  World* w = World::current();
  if (!w) return nullptr;
  // With a UI system present its own lookup answers; the object scan below serves worlds without
  // one.
  if (UiSystem* s = w->system<UiSystem>()) return s->joystick(name);
  Joystick* any = nullptr;
  for (GameObject* o : w->objects()) {
    if (o->name() != name) continue;
    if (Joystick* j = o->getComponent<Joystick>()) {
      if (o->activeInHierarchy()) return j;
      if (!any) any = j;
    }
  }
  return any;
}

void Joystick::Awake() {
  if (auto* s = world().system<UiSystem>()) s->track(*this);
}

void Joystick::OnDestroy() {
  if (auto* s = world().system<UiSystem>()) s->untrack();
}

bool Joystick::hold(Vec2 a) {
  if (!isActiveAndEnabled()) return false;
  if (!held_) {
    // Set before the actions run, so an action that calls hold() again does not fire them a second
    // time.
    held_ = true;
    runUiActions(world(), "Joystick \"" + gameObject().name() + "\" press",
                 UiActions{onPressTargets, onPressCalls});
    // A press action may have switched the stick off, which released it.
    if (!held_) return false;
  }
  setAxes(a);
  return true;
}

void Joystick::release() {
  if (!held_) return;
  // Cleared first, so a release action that disables the stick re-enters through OnDisable and
  // stops at the guard above.
  held_ = false;
  setAxes({0, 0});
  runUiActions(world(), "Joystick \"" + gameObject().name() + "\" release",
               UiActions{onReleaseTargets, onReleaseCalls});
}

void Joystick::drop() {
  held_ = false;
  // Written directly because setAxes would run the axis callbacks.
  axes_ = {0, 0};
  if (UIRect* h = handle.get()) h->offset = {0, 0};
}

void Joystick::setAxes(Vec2 a) {
  if (std::isnan(a.x) || std::isnan(a.y)) a = {0, 0};
  float len = a.length();
  // Only longer vectors are shortened: (3, 4) has length 5 and becomes (0.6, 0.8), which at
  // handleRange 60 puts the handle at (36, -48).
  if (len > 1) a = a * (1 / len);
  if (UIRect* h = handle.get()) h->offset = {a.x * handleRange, -a.y * handleRange};
  // Tested after the handle is moved, so a changed handleRange or newly wired handle still takes
  // effect when the axes stay the same.
  if (a == axes_) return;
  axes_ = a;
  // Copy the ids: a callback may subscribe or unsubscribe while we run.
  std::vector<int> ids;
  ids.reserve(subs_.size());
  for (const Sub& s : subs_) ids.push_back(s.id);
  for (int id : ids) {
    auto it = std::find_if(subs_.begin(), subs_.end(), [id](const Sub& s) { return s.id == id; });
    // Removed by an earlier callback in this round. Callbacks added during the round are not in
    // `ids` and wait for the next change.
    if (it == subs_.end()) continue;
    AxisCallback cb = it->cb;  // the entry may go away while it runs
    cb(a);
  }
}

int Joystick::subscribeAxis(AxisCallback cb) {
  int id = nextSub_++;
  subs_.push_back(Sub{id, std::move(cb)});
  return id;
}

void Joystick::unsubscribeAxis(int id) {
  std::erase_if(subs_, [id](const Sub& s) { return s.id == id; });
}

}  // namespace ft
