/*
 * Runs and checks the text-based actions that widgets hold as two parallel lists, where call i
 * acts on target i. Running and checking share one resolver, so a problem reported by the check
 * has the same wording as the line logged at run time. Each action is resolved just before it
 * runs, after the earlier ones have taken effect, and a failing one does not stop those behind it.
 */
#include "ui/actions.h"

#include "core/log.h"
#include "core/reflect.h"
#include "core/world.h"

namespace ft {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// For SetActive only `active` is meaningful; for Operation both pointers are set and non-null.
struct Resolved {
  enum class Kind { SetActive, Operation } kind = Kind::Operation;
  bool active = false;
  Component* component = nullptr;
  const OpInfo* op = nullptr;
};

// Resolves one call; on failure returns the reason in `why`.
std::optional<Resolved> resolve(const TypeRegistry& types, const GameObject* target,
                                std::string_view rawCall, std::string& why) {
  std::string_view call = trim(rawCall);
  if (!target) {
    why = "no target object";
    return std::nullopt;
  }
  // Only these two exact spellings count. "SetActive( true )" falls through, has no dot and is
  // reported as malformed.
  if (call == "SetActive(true)" || call == "SetActive(false)") {
    Resolved r;
    r.kind = Resolved::Kind::SetActive;
    r.active = call == "SetActive(true)";
    return r;
  }
  size_t dot = call.find('.');
  // The first dot splits the call: "GameManager.Tap_ToStart" gives type "GameManager" and
  // operation "Tap_ToStart". "Tap", ".Tap" and "GameManager." are all refused, so neither half is
  // empty below.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size()) {
    why = "not \"Type.Operation\" or \"SetActive(true|false)\"";
    return std::nullopt;
  }
  std::string_view typeName = call.substr(0, dot), opName = call.substr(dot + 1);
  const TypeInfo* ti = types.find(typeName);
  if (!ti) {
    why = "unknown component type " + std::string(typeName);
    return std::nullopt;
  }
  const OpInfo* op = ti->op(opName);
  if (!op) {
    why = std::string(typeName) + " has no operation " + std::string(opName);
    return std::nullopt;
  }
  // A type registered without a findOn function is handled like a component missing from the
  // target.
  Component* c = ti->findOn ? ti->findOn(*target) : nullptr;
  if (!c) {
    why = "\"" + target->name() + "\" has no " + std::string(typeName) + " component";
    return std::nullopt;
  }
  Resolved r;
  r.component = c;
  r.op = op;
  return r;
}

// Numbers actions from 1 for the reader: index 0 becomes "action 1".
std::string describe(const std::string& owner, size_t i, std::string_view call) {
  return owner + " action " + std::to_string(i + 1) + " \"" + std::string(call) + "\": ";
}

}  // namespace

void runUiActions(World& w, const std::string& owner, UiActions actions) {
  // Copies: an action may rewire or destroy the widget that owns the lists.
  std::vector<Ref<GameObject>> targets = actions.targets;
  std::vector<std::string> calls = actions.calls;
  for (size_t i = 0; i < calls.size(); ++i) {
    // The Ref is read only when its turn comes, not when the lists are copied. A call beyond the
    // end of the targets gets null and is logged as having no target, even for SetActive.
    GameObject* target = i < targets.size() ? targets[i].get() : nullptr;
    std::string why;
    auto r = resolve(w.types(), target, calls[i], why);
    if (!r) {
      w.logHub().write(describe(owner, i, calls[i]) + why);
      continue;
    }
    if (r->kind == Resolved::Kind::SetActive)
      target->setActive(r->active);
    else
      r->op->call(*r->component);
  }
}

std::optional<std::string> uiActionProblem(const TypeRegistry& types, const GameObject* target,
                                           std::string_view call) {
  std::string why;
  if (resolve(types, target, call, why)) return std::nullopt;
  return why;
}

std::vector<std::string> uiActionProblems(const TypeRegistry& types, const std::string& owner,
                                          UiActions actions) {
  std::vector<std::string> out;
  for (size_t i = 0; i < actions.calls.size(); ++i) {
    const GameObject* target = i < actions.targets.size() ? actions.targets[i].get() : nullptr;
    if (auto why = uiActionProblem(types, target, actions.calls[i]))
      out.push_back(describe(owner, i, actions.calls[i]) + *why);
  }
  // Surplus targets are reported only here; running ignores them because its loop is bounded by
  // the calls. With 2 calls and 3 targets this reports "target 3".
  for (size_t i = actions.calls.size(); i < actions.targets.size(); ++i)
    out.push_back(owner + " target " + std::to_string(i + 1) + " has no call");
  return out;
}

}  // namespace ft
