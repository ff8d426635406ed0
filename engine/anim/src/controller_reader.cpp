// Controller files: parsing, validation and clip resolution.
#include <algorithm>
#include <set>

#include "anim/anim_assets.h"
#include "named_items.h"
#include "readers.h"

namespace ft {

// A linear search giving -1 when absent. Parsed layers hold no duplicate names, so the first match
// is the only one. The parser turns names into indices here, which spares Animator from comparing
// strings during updates.
int LayerDef::stateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// The index is also the parameter's slot in Animator's values, which are filled in this same
// order.
int ControllerData::parameterIndex(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

ParamDef parseParam(const JsonAt& c, const nlohmann::json& j) {
  c.onlyKeys(j, {"name", "type", "default"});
  ParamDef p;
  p.name = c.at("name").str(c.need(j, "name"));
  if (p.name.empty()) c.at("name").fail("a parameter needs a name", &j["name"]);
  // Later errors carry the parameter's name as well as its place in the list.
  JsonAt pc = c.note(p.name);
  std::string type = pc.at("type").str(pc.need(j, "type"));
  if (type == "bool")
    p.kind = ParamKind::Bool;
  else if (type == "trigger")
    p.kind = ParamKind::Trigger;
  else
    pc.at("type").fail("unknown parameter type '" + type + "' (bool, trigger)", &j["type"]);
  if (j.contains("default")) {
    // Triggers therefore start unset when an Animator binds, since defaultValue is read for every
    // parameter there.
    if (p.kind == ParamKind::Trigger)
      pc.at("default").fail("a trigger has no default", &j["default"]);
    p.defaultValue = pc.at("default").boolean(j["default"]);
  }
  return p;
}

// Resolves the clip by name at load, so a state that names a clip which cannot be loaded fails
// here and not when it is first played.
StateDef parseState(const JsonAt& c, const nlohmann::json& j, ClipLibrary& clips) {
  c.onlyKeys(j, {"name", "clip", "speed", "loop"});
  StateDef s;
  s.name = c.at("name").str(c.need(j, "name"));
  if (s.name.empty()) c.at("name").fail("a state needs a name", &j["name"]);
  JsonAt sc = c.item("state", s.name);
  if (j.contains("clip")) s.clipName = sc.at("clip").str(j["clip"]);
  // A state without a clip is valid: it takes part in transitions but poses nothing.
  if (!s.clipName.empty()) {
    try {
      s.clip = clips.get(s.clipName);
    } catch (const AnimDataError& e) {
      // The library's error says nothing about who asked for the clip; failing again from here
      // adds the state and its place in the file.
      sc.at("clip").fail(e.what(), &j["clip"]);
    }
  }
  if (j.contains("speed")) s.speed = sc.at("speed").number(j["speed"]);
  // The clip decides first and an explicit "loop" then overrides it, so this order matters.
  // Without a clip the default is not to loop.
  s.loop = s.clip ? s.clip->loops() : false;
  if (j.contains("loop")) s.loop = sc.at("loop").boolean(j["loop"]);
  return s;
}

// Needs the layer's full state list and the controller's parameters, because names are turned into
// indices right away and an unknown one is an error.
Transition parseTransition(const JsonAt& c, const nlohmann::json& j, const LayerDef& layer,
                           const ControllerData& ctl) {
  c.onlyKeys(j, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
  Transition t;
  std::string from = c.at("from").str(c.need(j, "from"));
  std::string to = c.at("to").str(c.need(j, "to"));
  JsonAt tc = c.note(from + " -> " + to);
  // The word is reserved as a source: a state named "any" could be a target but not a "from" of
  // its own.
  if (from == "any") {
    t.from = Transition::kAnyState;
  } else {
    t.from = layer.stateIndex(from);
    if (t.from < 0) tc.at("from").fail("no state '" + from + "' in this layer", &j["from"]);
  }
  // A target must be a real state; "any" has no special meaning here.
  t.to = layer.stateIndex(to);
  if (t.to < 0) tc.at("to").fail("no state '" + to + "' in this layer", &j["to"]);
  if (j.contains("conditions")) {
    JsonAt cc = tc.at("conditions");
    const nlohmann::json& list = cc.array(j["conditions"]);
    for (size_t i = 0; i < list.size(); ++i) {
      JsonAt one = cc.at(i);
      one.onlyKeys(list[i], {"param", "is"});
      std::string name = one.at("param").str(one.need(list[i], "param"));
      Condition cond;
      cond.param = ctl.parameterIndex(name);
      if (cond.param < 0) one.at("param").fail("no parameter '" + name + "'", &list[i]["param"]);
      const ParamDef& p = ctl.parameters[static_cast<size_t>(cond.param)];
      // A bool can be tested for either value, so the file must say which; a trigger is tested
      // only for being set, and an "is" on it is refused.
      if (p.kind == ParamKind::Bool) {
        if (!list[i].contains("is"))
          one.fail("a bool condition needs \"is\": true or false", &list[i]);
        cond.value = one.at("is").boolean(list[i]["is"]);
      } else if (list[i].contains("is")) {
        one.fail("a trigger condition has no \"is\"", &list[i]["is"]);
      }
      t.conditions.push_back(cond);
    }
  }
  // hasExitTime is kept apart from the value because an exit time of 0 is valid and differs from
  // having none.
  if (j.contains("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = tc.at("exitTime").number(j["exitTime"]);
    if (t.exitTime < 0) tc.at("exitTime").fail("exit time must not be negative", &j["exitTime"]);
  }
  if (j.contains("canTransitionToSelf"))
    t.canTransitionToSelf = tc.at("canTransitionToSelf").boolean(j["canTransitionToSelf"]);
  // It would fire on every update and the source state would never play.
  if (t.conditions.empty() && !t.hasExitTime)
    tc.fail("a transition needs a condition or an exit time", &j);
  return t;
}

// States come first, then the default state, then transitions, since the last two refer to states
// by name.
LayerDef parseLayer(const JsonAt& c, const nlohmann::json& j, const ControllerData& ctl,
                    ClipLibrary& clips) {
  c.onlyKeys(j, {"name", "defaultState", "states", "transitions"});
  LayerDef layer;
  if (j.contains("name")) layer.name = c.at("name").str(j["name"]);
  JsonAt lc = layer.name.empty() ? c : c.note(layer.name);
  JsonAt sc = lc.at("states");
  const nlohmann::json& states = sc.array(lc.need(j, "states"));
  // Animator indexes the default state without a check, so a layer must have at least one.
  if (states.empty()) sc.fail("a layer needs at least one state", &states);
  for (size_t i = 0; i < states.size(); ++i) {
    StateDef s = parseState(sc.at(i), states[i], clips);
    // Checked before the state is added; afterwards the search would find the state itself.
    if (layer.stateIndex(s.name) >= 0)
      sc.at(i).fail("state '" + s.name + "' defined twice", &states[i]);
    layer.states.push_back(std::move(s));
  }
  std::string def = lc.at("defaultState").str(lc.need(j, "defaultState"));
  layer.defaultState = layer.stateIndex(def);
  if (layer.defaultState < 0)
    lc.at("defaultState").fail("no state '" + def + "' in this layer", &j["defaultState"]);
  if (j.contains("transitions")) {
    JsonAt tc = lc.at("transitions");
    const nlohmann::json& list = tc.array(j["transitions"]);
    for (size_t i = 0; i < list.size(); ++i)
      layer.transitions.push_back(parseTransition(tc.at(i), list[i], layer, ctl));
  }
  // Animator takes the first transition that fits, so this puts any-state ones ahead while keeping
  // file order within both groups. The list idle->run, any->hit, run->idle, any->die becomes
  // any->hit, any->die, idle->run, run->idle. A plain partition could swap hit and die and so
  // change which of them wins.
  std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                        [](const Transition& t) { return t.from == Transition::kAnyState; });
  return layer;
}

// Parameters are read before layers whatever their order in the file, because transition
// conditions look them up in ctl.
ControllerData parseController(const JsonAt& c, const nlohmann::json& j, ClipLibrary& clips) {
  c.object(j);
  c.onlyKeys(j, {"name", "parameters", "layers"});
  ControllerData ctl;
  // Keeps the file label with the data, so the controller can be traced to its source.
  ctl.file = c.file();
  ctl.name = c.at("name").str(c.need(j, "name"));
  if (ctl.name.empty()) c.at("name").fail("a controller needs a name", &j["name"]);
  JsonAt cc = c.item("controller", ctl.name);
  if (j.contains("parameters")) {
    JsonAt pc = cc.at("parameters");
    const nlohmann::json& list = pc.array(j["parameters"]);
    for (size_t i = 0; i < list.size(); ++i) {
      ParamDef p = parseParam(pc.at(i), list[i]);
      // A second parameter of the same name could not be reached, since lookup stops at the first.
      if (ctl.parameterIndex(p.name) >= 0)
        pc.at(i).fail("parameter '" + p.name + "' defined twice", &list[i]);
      ctl.parameters.push_back(std::move(p));
    }
  }
  JsonAt lc = cc.at("layers");
  const nlohmann::json& layers = lc.array(cc.need(j, "layers"));
  if (layers.empty()) lc.fail("a controller needs at least one layer", &layers);
  // Layer order is kept: it is the index given to play() and the order in which layers are
  // updated, which settles who gets a shared trigger.
  for (size_t i = 0; i < layers.size(); ++i)
    ctl.layers.push_back(parseLayer(lc.at(i), layers[i], ctl, clips));
  return ctl;
}

}  // namespace

std::vector<ControllerData> readControllers(std::string_view text, const std::string& file,
                                            ClipLibrary& clips,
                                            std::vector<std::pair<std::string, std::string>>* bad) {
  // The shared reader passes a parse function just the position and the value, so the lambda
  // brings in the clip library by reference; it is needed only during this call.
  return readNamedItems<ControllerData>(
      text, file, "controllers", "controller", bad,
      [&clips](const JsonAt& c, const nlohmann::json& v) { return parseController(c, v, clips); });
}

std::vector<ControllerData> parseControllerText(std::string_view json, const std::string& fileLabel,
                                                ClipLibrary& clips) {
  // No error list is given, so the first bad controller ends the whole parse.
  return readControllers(json, fileLabel, clips, nullptr);
}

}  // namespace ft
