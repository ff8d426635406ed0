/*
 * Turns the tracked canvases into draw lists and hit targets, and routes pointer, key and scripted
 * events to the widgets. Drawing and hit testing share one walk, forEachVisible, so what is drawn
 * last is hit first. In a frame captureInput goes first and consumes what a modal canvas takes;
 * input then skips consumed events. A press records what it grabbed, moves follow it and the
 * release clears it, so these three share state across frames. The tracked lists may hold dead
 * references until prune runs.
 */
#include "ui/ui_system.h"

#include <algorithm>

namespace ft {

namespace {

Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Says nothing about the object being active; forEachVisible already leaves inactive objects out.
bool enabledOn(const Component* c) {
  return c && c->enabled() && !c->destroyed();
}

// The Button, Slider or Joystick a press on `o` goes to: the nearest on it or above.
Component* handlerFor(GameObject& o) {
  // A disabled widget is passed over, but a non-interactable one is still returned. It therefore
  // stops the press from reaching a widget further up, and pointerDown does nothing more with it.
  for (Transform* t = &o.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      Component* p = c.get();
      if (!enabledOn(p)) continue;
      if (dynamic_cast<Button*>(p) || dynamic_cast<Slider*>(p) || dynamic_cast<Joystick*>(p))
        return p;
    }
    // Checked after the canvas object's own components, so a widget on the canvas itself can still
    // answer, while a nested canvas does not pass presses to the one around it.
    if (t->gameObject().getComponent<Canvas>()) break;
  }
  return nullptr;
}

bool interactive(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
  return dynamic_cast<const Joystick*>(c) != nullptr;
}

// One qualifying component is enough: an image with raycastTarget makes its object a target even
// when the button beside it is not interactable.
bool isHitTarget(const GameObject& o) {
  for (const auto& c : o.components()) {
    const Component* p = c.get();
    if (!enabledOn(p)) continue;
    if (auto* i = dynamic_cast<const Image*>(p); i && i->raycastTarget) return true;
    if (auto* r = dynamic_cast<const RawImage*>(p); r && r->raycastTarget) return true;
    if ((dynamic_cast<const Button*>(p) || dynamic_cast<const Slider*>(p) ||
         dynamic_cast<const Joystick*>(p)) &&
        interactive(p))
      return true;
  }
  return false;
}

// The range is handleRange in screen pixels, using the mean of the two layout units. With
// handleRange 50 and units of 2 it is 100, so a pointer 50 right of and 100 above the centre gives
// (0.5, 1). Screen y grows downwards, hence the minus sign. The result is not limited to 1 here.
Vec2 stickAxes(const Joystick& j, Vec2 pointer) {
  UiLayout l = layoutOf(j.gameObject());
  float range = j.handleRange * 0.5f * (l.unit.x + l.unit.y);
  // Written as a negation so that a NaN range is caught along with zero and negative ones.
  if (!(range > 0)) return {0, 0};
  Vec2 c = l.rect.center();
  return {(pointer.x - c.x) / range, -(pointer.y - c.y) / range};
}

}  // namespace

std::vector<const Canvas*> UiSystem::orderedCanvases() const {
  std::vector<const Canvas*> out;
  for (const Ref<Canvas>& c : canvases_)
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  // The sort must be stable: canvases with equal sortOrder keep the order they were tracked in,
  // for drawing and for hit tests alike.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// Visits every active object of every visible canvas in drawing order, with its layout.
template <class F>
void UiSystem::forEachVisible(F&& f) const {
  struct Walk {
    F& f;
    const Canvas& canvas;
    void visit(GameObject& o, const UiLayout& l) {
      f(canvas, o, l);
      // The fill follows the value even when the fill rect was wired after it was set.
      if (Slider* s = o.getComponent<Slider>()) s->refreshFill();
      // Children come after the slider's refresh, so a fill rect below it has its new anchors
      // before its layout is worked out.
      for (Transform* ch : o.transform().children()) {
        GameObject& c = ch->gameObject();
        // A nested canvas is a root of its own in orderedCanvases; descending into it here would
        // visit its objects twice.
        if (!c.activeInHierarchy() || c.getComponent<Canvas>()) continue;
        visit(c, childLayout(l, c));
      }
    }
  };
  for (const Canvas* c : orderedCanvases()) {
    Walk w{f, *c};
    w.visit(c->gameObject(), canvasLayout(*c));
  }
}

std::vector<UiCanvasDraw> UiSystem::drawList() const {
  std::vector<UiCanvasDraw> out;
  const Canvas* current = nullptr;
  forEachVisible([&](const Canvas& canvas, GameObject& o, const UiLayout& l) {
    // The walk finishes one canvas before the next and starts with the canvas object, so a change
    // of canvas opens a new entry, even if nothing in it is drawn.
    if (&canvas != current) {
      current = &canvas;
      out.push_back(UiCanvasDraw{&canvas, canvas.sortOrder, canvas.scaleFactor(), {}});
    }
    std::vector<UiDrawItem>& items = out.back().items;
    const Button* b = o.getComponent<Button>();
    // The tint comes from a button on this same object; graphics on child objects are not tinted
    // by it.
    Color tint = enabledOn(b) ? b->tint() : Color::white();
    for (const auto& comp : o.components()) {
      const Component* p = comp.get();
      if (!enabledOn(p)) continue;
      UiDrawItem it;
      it.rect = l.rect;
      it.source = p;
      if (auto* img = dynamic_cast<const Image*>(p)) {
        it.kind = UiDrawItem::Kind::Image;
        it.color = img->color * tint;
        it.name = img->sprite;
        it.fillAmount = img->fillAmount();
        it.fillMethod = img->fillMethod;
        // A negative radius leaves the item's default of -1. A radius of 8 at 1.5 pixels per unit
        // becomes 12.
        if (img->cornerRadius >= 0) it.cornerRadiusPx = img->cornerRadius * l.unit.y;
      } else if (auto* raw = dynamic_cast<const RawImage*>(p)) {
        it.kind = UiDrawItem::Kind::RawImage;
        it.color = raw->color * tint;
        it.name = raw->texture;
        it.uvRect = raw->uvRect;
      } else if (auto* txt = dynamic_cast<const Text*>(p)) {
        it.kind = UiDrawItem::Kind::Text;
        it.color = txt->color * tint;
        it.text = txt->text;
        it.fontSizePx = txt->fontSize * l.unit.y;
        it.alignment = txt->alignment;
        it.bold = txt->bold;
      } else {
        continue;
      }
      items.push_back(std::move(it));
    }
  });
  return out;
}

std::vector<TextMesh*> UiSystem::textMeshes() const {
  std::vector<TextMesh*> out;
  for (const Ref<TextMesh>& t : textMeshes_)
    if (t && t->isActiveAndEnabled()) out.push_back(t.get());
  return out;
}

std::vector<UiSystem::HitTarget> UiSystem::hitTargets() const {
  std::vector<HitTarget> out;
  forEachVisible([&](const Canvas& c, GameObject& o, const UiLayout& l) {
    if (isHitTarget(o)) out.push_back(HitTarget{&o, l.rect, &c});
  });
  return out;
}

UiHit UiSystem::hitTest(Vec2 p) const {
  return hitTestFrom(p, nullptr);
}

UiHit UiSystem::hitTestFrom(Vec2 p, const Canvas* floor) const {
  std::vector<const Canvas*> below;  // drawn before the floor: out of reach
  if (floor)
    for (const Canvas* c : orderedCanvases()) {
      if (c == floor) break;
      below.push_back(c);
    }
  std::vector<HitTarget> targets = hitTargets();
  // Targets are in drawing order, so going backwards meets the topmost first.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    // Targets of one canvas lie together, so once a canvas below the floor turns up, the rest are
    // below it too.
    if (std::find(below.begin(), below.end(), it->canvas) != below.end()) break;
    // The first rect that contains the point ends the search even if no handler is found: a plain
    // image blocks what lies behind it.
    if (it->rect.contains(p)) return UiHit{it->object, handlerFor(*it->object)};
  }
  return {};
}

const Canvas* UiSystem::modalCanvas() const {
  const Canvas* top = nullptr;
  for (const Canvas* c : orderedCanvases())
    if (c->modal) top = c;
  return top;
}

float UiSystem::textWidth(std::string_view text, float sizePx, bool bold) const {
  if (measure_) return measure_(text, sizePx, bold);
  size_t glyphs = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
  // letter counts once. Four characters at size 20 give 44 pixels, or 48 in bold.
  for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
  return static_cast<float>(glyphs) * sizePx * (bold ? 0.6f : 0.55f);
}

Button* UiSystem::defaultButton() const {
  Button* found = nullptr;
  forEachVisible([&](const Canvas&, GameObject& o, const UiLayout&) {
    // Later finds replace earlier ones, which leaves the button drawn last.
    for (Button* b : o.getComponents<Button>())
      if (b->enabled() && b->interactable && b->defaultButton) found = b;
  });
  return found;
}

Button* UiSystem::modalDefaultButton(const Canvas& modal) const {
  Button* found = nullptr;
  forEachVisible([&](const Canvas& c, GameObject& o, const UiLayout&) {
    // Unlike pointer presses, which also reach canvases above the modal one, its keys look at this
    // canvas alone.
    if (&c != &modal) return;
    for (Button* b : o.getComponents<Button>())
      if (b->enabled() && b->interactable && b->defaultButton) found = b;
  });
  return found;
}

bool UiSystem::pressDefaultButton() {
  if (modalCanvas()) return false;  // the modal canvas takes its keys as events
  Button* b = defaultButton();
  if (!b) return false;
  b->press();
  return true;
}

bool UiSystem::pressButton(std::string_view name) {
  bool inactive = false;
  // Names may repeat. An inactive button is only remembered for the log line, so a later active
  // one of the same name still gets the press; an active but non-interactable one ends the search.
  for (GameObject* o : world_.objects()) {
    if (o->name() != name) continue;
    Button* b = o->getComponent<Button>();
    if (!b) continue;
    if (!b->isActiveAndEnabled()) {
      inactive = true;
      continue;
    }
    if (!b->interactable) {
      world_.logHub().write("PressWidget \"" + std::string(name) +
                            "\": the button is not interactable");
      return false;
    }
    b->press();
    return true;
  }
  world_.logHub().write("PressWidget \"" + std::string(name) +
                        "\": " + (inactive ? "the button is inactive" : "no button of that name"));
  return false;
}

// An active stick wins over an inactive one of the same name. The inactive one is still returned
// as a fallback, so joystickEvent can tell a disabled stick from a missing one.
Joystick* UiSystem::joystick(std::string_view name) const {
  Joystick* any = nullptr;
  for (const Ref<Joystick>& j : joysticks_) {
    if (!j || j->gameObject().name() != name) continue;
    if (j->gameObject().activeInHierarchy()) return j.get();
    if (!any) any = j.get();
  }
  return any;
}

void UiSystem::dragSlider(Slider& s, Vec2 pos) {
  ScreenRect r = layoutOf(s.gameObject()).rect;
  // A rect at x 100 and 200 wide puts a pointer at 150 on 0.25; positions past either end are
  // clamped by setNormalizedValue. A rect without width would divide by zero.
  if (r.w > 0) s.setNormalizedValue((pos.x - r.x) / r.w);
}

void UiSystem::pointerDown(InputEvent& e, const Canvas* floor) {
  UiHit hit = hitTestFrom(e.pos, floor);
  if (!hit.object) return;
  // Set before the handler is looked at: a hit on a plain image or a non-interactable button takes
  // the press and the moves that follow.
  e.consumed = true;
  pointerGrabbed_ = true;
  if (auto* b = dynamic_cast<Button*>(hit.handler); b && b->interactable) {
    // The button is recorded and marked before press(), because its bound calls can change the
    // scene.
    heldButton_ = b;
    b->held_ = true;
    b->press();
  } else if (auto* s = dynamic_cast<Slider*>(hit.handler); s && s->interactable) {
    grabbedSlider_ = s;
    dragSlider(*s, e.pos);
  } else if (auto* j = dynamic_cast<Joystick*>(hit.handler)) {
    // The pointer grabs the stick only if hold() accepts.
    if (j->hold(stickAxes(*j, e.pos))) grabbedStick_ = j;
  }
}

void UiSystem::pointerMove(InputEvent& e, const Canvas* floor) {
  UiHit hit = hitTestFrom(e.pos, floor);
  Button* over = dynamic_cast<Button*>(hit.handler);
  if (hoveredButton_.get() != over) {
    if (Button* old = hoveredButton_.get()) old->hovered_ = false;
    hoveredButton_ = over;
    if (over) over->hovered_ = true;
  }
  // captureInput may have released the stick while the grab remains, so isHeld() keeps a later
  // move from taking hold of it again. The grabbed widget follows wherever the pointer is, on it
  // or not.
  if (Joystick* j = grabbedStick_.get(); j && j->isHeld()) j->hold(stickAxes(*j, e.pos));
  if (Slider* s = grabbedSlider_.get(); s && s->isActiveAndEnabled()) dragSlider(*s, e.pos);
  if (pointerGrabbed_) e.consumed = true;
}

void UiSystem::pointerUp(InputEvent& e) {
  if (Button* b = heldButton_.get()) b->held_ = false;
  heldButton_.reset();
  if (Joystick* j = grabbedStick_.get()) j->release();
  grabbedStick_.reset();
  grabbedSlider_.reset();
  // Tested before the flag is cleared, so the release that ends a grab is consumed as well.
  if (pointerGrabbed_) e.consumed = true;
  pointerGrabbed_ = false;
}

void UiSystem::joystickEvent(InputEvent& e) {
  std::string name = e.target.empty() ? "Joystick" : e.target;
  e.consumed = true;
  Joystick* j = joystick(name);
  bool hold = e.kind == InputEvent::Kind::JoystickHold;
  const char* what = hold ? "JoystickHold \"" : "JoystickRelease \"";
  if (!j) {
    world_.logHub().write(what + name + "\": no joystick of that name");
    return;
  }
  if (!hold) {
    j->release();
    return;
  }
  if (!j->hold(e.axes))
    world_.logHub().write(what + name + "\": the joystick is disabled or inactive");
}

void UiSystem::captureInput(std::vector<InputEvent>& events) {
  prune();
  const Canvas* modal = modalCanvas();
  // True only on the change from no modal canvas to one, so held sticks are let go once and not on
  // each frame it stays up.
  const bool cameUp = modal && !modalShown_;
  // Stored before the early return, so that hiding the modal canvas is noted and its next showing
  // counts as new.
  modalShown_ = modal != nullptr;
  if (!modal) return;
  if (cameUp)
    for (const Ref<Joystick>& j : joysticks_)
      if (j && j->isHeld()) j->release();
  for (InputEvent& e : events) {
    if (e.consumed) continue;
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        pointerDown(e, modal);
        // pointerDown consumes only on a hit; a miss must not reach what lies behind the modal
        // canvas either.
        e.consumed = true;
        break;
      case InputEvent::Kind::PointerMove:
        pointerMove(e, modal);
        e.consumed = true;
        break;
      case InputEvent::Kind::JoystickHold:
        e.consumed = true;
        break;
      case InputEvent::Kind::KeyDown:
        e.consumed = true;
        if (e.key == Key::Back || e.key == Key::Space || e.key == Key::Enter)
          if (Button* b = modalDefaultButton(*modal)) b->press();
        break;
      // Releases stay unconsumed here and reach input(), where pointerUp clears the grab and held
      // state.
      default:
        break;
    }
    // A press may close the modal screen: the rest of the frame's events go on as usual.
    modal = modalCanvas();
    if (!modal) break;
  }
}

void UiSystem::input(std::vector<InputEvent>& events) {
  prune();
  for (InputEvent& e : events) {
    if (e.consumed) continue;
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        pointerDown(e);
        break;
      case InputEvent::Kind::PointerMove:
        pointerMove(e);
        break;
      case InputEvent::Kind::PointerUp:
        pointerUp(e);
        break;
      case InputEvent::Kind::PressWidget:
        e.consumed = true;
        pressButton(e.target);
        break;
      case InputEvent::Kind::JoystickHold:
      case InputEvent::Kind::JoystickRelease:
        joystickEvent(e);
        break;
      default:
        break;
    }
  }
}

void UiSystem::endFrame() {
  prune();
}

void UiSystem::sceneUnloading() {
  for (const Ref<Joystick>& r : joysticks_)
    if (Joystick* j = r.get()) j->drop();
  grabbedStick_.reset();
  grabbedSlider_.reset();
  heldButton_.reset();
  hoveredButton_.reset();
  // Left set, it would make pointerMove consume the next scene's moves until a release came.
  pointerGrabbed_ = false;
}

// Does nothing unless untrack() was called since the last run. Until then the lists can hold null
// references, which is why the loops over them test each one.
void UiSystem::prune() {
  if (!pruneDue_) return;
  pruneDue_ = false;
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::erase_if(joysticks_, [](const Ref<Joystick>& r) { return !r; });
  std::erase_if(textMeshes_, [](const Ref<TextMesh>& r) { return !r; });
}

}  // namespace ft
