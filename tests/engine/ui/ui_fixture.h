// A world with the UI installed, a canvas at the default reference resolution, a
// captured log and a spy that sees input events after the UI system.
#pragma once

#include <string>
#include <vector>

#include "core/world.h"
#include "ui/ui.h"

namespace ft::test {

// Records every event as the systems after the UI see it (the physics pick would).
struct InputSpy : System {
  std::vector<InputEvent> seen;
  void input(std::vector<InputEvent>& events) override {
    seen.insert(seen.end(), events.begin(), events.end());
  }
};

// A behaviour whose operations write to a journal, to check bound calls.
struct Journal : Component {
  std::vector<std::string>* out = nullptr;
  std::string label = "j";
  void A() { out->push_back(label + ".A"); }
  void B() { out->push_back(label + ".B"); }
};

struct UiFixture {
  // Declared before the world: its teardown may still log or call.
  TypeRegistry types;
  std::vector<std::string> logs;
  std::vector<std::string> calls;
  World w;
  UiSystem& ui;
  InputSpy& spy;
  GameObject& canvasObj;
  Canvas& canvas;

  UiFixture()
      : w(),
        ui(setUp(w, types)),
        spy(w.addSystem<InputSpy>()),
        canvasObj(w.createObject("Canvas")),
        canvas(*canvasObj.addComponent<Canvas>()) {
    w.logHub().setEcho(false);
    w.logHub().addSink([this](std::string_view l) { logs.emplace_back(l); });
  }

  static UiSystem& setUp(World& w, TypeRegistry& types) {
    registerCoreTypes(types);
    registerUiTypes(types);
    types.add<Journal>("Journal").op("A", &Journal::A).op("B", &Journal::B);
    w.setTypes(types);
    return installUi(w);
  }

  // A widget object under `parent` (the canvas when null) with a UIRect.
  GameObject& widget(const std::string& name, Vec2 offset, Vec2 size, GameObject* parent = nullptr,
                     Vec2 anchor = {0.5f, 0.5f}) {
    GameObject& o = w.createObject(name, &(parent ? *parent : canvasObj).transform());
    auto* r = o.addComponent<UIRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->offset = offset;
    r->size = size;
    return o;
  }

  Journal& journal(const std::string& name, const std::string& label) {
    GameObject& o = w.createObject(name);
    auto* j = o.addComponent<Journal>();
    j->out = &calls;
    j->label = label;
    return *j;
  }

  // Queues one event and runs one frame; returns the event as the spy saw it.
  InputEvent send(InputEvent e) {
    spy.seen.clear();
    w.queueInput(std::move(e));
    w.step(1.0f / 60);
    return spy.seen.empty() ? InputEvent{} : spy.seen.back();
  }
  InputEvent pointer(InputEvent::Kind k, Vec2 pos) {
    InputEvent e;
    e.kind = k;
    e.pos = pos;
    return send(e);
  }
  InputEvent down(Vec2 pos) { return pointer(InputEvent::Kind::PointerDown, pos); }
  InputEvent move(Vec2 pos) { return pointer(InputEvent::Kind::PointerMove, pos); }
  InputEvent up(Vec2 pos) { return pointer(InputEvent::Kind::PointerUp, pos); }
  InputEvent named(InputEvent::Kind k, const std::string& target, Vec2 axes = {}) {
    InputEvent e;
    e.kind = k;
    e.target = target;
    e.axes = axes;
    return send(e);
  }
};

}  // namespace ft::test
