// Trigger and contact bookkeeping: what touches after each step, what began and
// ended, and delivering the callbacks safely.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "bullet_world.h"
#include "trigger_volume.h"

namespace ft {

using namespace physics_detail;

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  Body* a = bodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  Body* b = bodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return a && b && a->self != b->self;
}

void Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                              const btDispatcherInfo& info) {
  if (isTriggerGroup(pair.m_pProxy0->m_collisionFilterGroup) ||
      isTriggerGroup(pair.m_pProxy1->m_collisionFilterGroup))
    return;
  defaultNearCallback(pair, d, info);
}

namespace {

struct PairTest : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* other;
  bool hit = false;
  int part = -1;
  explicit PairTest(const btCollisionObject* o) : other(o) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0 || hit) return 0;
    hit = true;
    part = w0->getCollisionObject() == other ? i0 : (w1->getCollisionObject() == other ? i1 : -1);
    return 0;
  }
};

btVector3 pointVelocity(const Body& b, const btVector3& p) {
  if (!b.rb) return btVector3(0, 0, 0);
  return b.v0 + b.w0.cross(p - b.rb->getCenterOfMassPosition());
}

// Most of a crowd inside a volume sits well inside it: when the other's bounding box
// lies wholly within a box or sphere trigger, the overlap is certain without the
// (deep-penetration, costly) exact test. Returns 1 inside, 0 apart, -1 unsure.
// `centred`: the other's shape holds its own origin (sphere, capsule, box, cylinder).
int quickInside(const Volume& v, const Body& o) {
  const btCollisionObject& other = *o.co;
  const bool centred = o.centredShape;
  // With its origin inside the volume such a shape overlaps it (a body resting on the
  // floor of a volume pokes out below, so its box is not inside). The common case of a
  // crowd inside a field needs no bounds at all.
  const bool simple = v.box || v.sphere;
  if (centred && simple &&
      v.inside(o.poseByCode() ? o.origin : other.getWorldTransform().getOrigin()))
    return 1;
  btVector3 lo, hi;
  other.getCollisionShape()->getAabb(other.getWorldTransform(), lo, hi);
  if (!TestAabbAgainstAabb2(lo, hi, v.lo, v.hi)) return 0;
  if (centred || !simple) return -1;
  // Overlap is certain once the corners of its box are all inside.
  for (int i = 0; i < 8; ++i)
    if (!v.inside(
            btVector3(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z())))
      return -1;
  return 1;
}

// Exact overlap of two convex shapes by GJK distance alone (no penetration depth:
// that is most of the cost when a body sits deep inside a volume). 1 yes, 0 no,
// -1 when GJK gave up.
int convexOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                  const btTransform& tb) {
  if (!a->isConvex() || !b->isConvex()) return -1;
  auto* ca = static_cast<const btConvexShape*>(a);
  auto* cb = static_cast<const btConvexShape*>(b);
  btGjkEpaSolver2::sResults r;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
  if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, guess, r))
    return r.distance <= ca->getMargin() + cb->getMargin() ? 1 : 0;
  return r.status == btGjkEpaSolver2::sResults::Penetrating ? 1 : -1;
}

// Whether `other` overlaps the trigger, and which part of it (-1: its only shape), for a
// pair the quick test could not settle.
int exactOverlap(btCollisionWorld& w, btCollisionObject& trigger, btCollisionObject& other,
                 int& part) {
  part = -1;
  const btCollisionShape* ts = trigger.getCollisionShape();
  const btCollisionShape* os = other.getCollisionShape();
  if (os->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(os);
    for (int i = 0; i < cs->getNumChildShapes(); ++i) {
      btTransform ct = other.getWorldTransform() * cs->getChildTransform(i);
      int r = convexOverlap(ts, trigger.getWorldTransform(), cs->getChildShape(i), ct);
      if (r < 0) break;
      if (r > 0) {
        part = i;
        return 1;
      }
      if (i + 1 == cs->getNumChildShapes()) return 0;
    }
  } else {
    int r = convexOverlap(ts, trigger.getWorldTransform(), os, other.getWorldTransform());
    if (r >= 0) return r;
  }
  PairTest test(&other);
  w.contactPairTest(&trigger, &other, test);
  part = test.part;
  return test.hit ? 1 : 0;
}

// The exact answer, kept on the body while neither side was given a new pose or shape:
// the same poses give the same answer.
int keptExactOverlap(btCollisionWorld& w, Body& t, Body& o, int& part) {
  const bool keep = t.poseByCode() && o.poseByCode();
  Body::ExactAnswer* slot = nullptr;
  if (keep) {
    for (Body::ExactAnswer& e : o.exact)
      if (e.trigger == t.id) {
        slot = &e;
        break;
      }
    if (slot && slot->triggerSerial == t.poseSerial && slot->selfSerial == o.poseSerial) {
      part = slot->part;
      return slot->hit ? 1 : 0;
    }
  }
  const int r = exactOverlap(w, *t.co, *o.co, part);
  if (keep) {
    if (!slot) {
      // Answers for triggers gone long ago would pile up on a body that meets many.
      if (o.exact.size() >= 8) o.exact.clear();
      slot = &o.exact.emplace_back();
    }
    *slot = {t.id, t.poseSerial, o.poseSerial, r != 0, part};
  }
  return r;
}

}  // namespace

void PhysicsSystem::Impl::fillRouting(Overlap& o, const Body& a, int partA, const Body& b,
                                      int partB) const {
  auto side = [](const Body& x, int part, Ref<GameObject>& obj, Ref<GameObject>& rbObj,
                 Ref<Component>& col) {
    Component* c = x.partComponent(part);
    GameObject* co = c ? &c->gameObject() : x.object;
    GameObject* ro = nullptr;
    if (x.kind == BodyKind::Rigid)
      ro = x.object;
    else if (x.kind == BodyKind::Trigger && x.rigidbody)
      ro = &x.rigidbody->gameObject();
    obj = co;
    rbObj = ro == co ? nullptr : ro;
    col = c;
  };
  side(a, partA, o.objA, o.rbObjA, o.colA);
  side(b, partB, o.objB, o.rbObjB, o.colB);
}

void PhysicsSystem::Impl::scanTriggers(std::vector<Touch>& out) {
  scanOrder.clear();
  scanHits.clear();
  btBroadphasePairArray& pairs = dyn.getPairCache()->getOverlappingPairArray();
  const int n = pairs.size();
  // A pair at the same place in the cache, between the same proxies, whose bodies were
  // given no pose since the last scan (nor moved by the simulation) and with no body
  // built or gone since, has the answer it had: a standing crowd's pairs are not read.
  std::vector<Body*>& moved = scanMovedSorted;
  moved.assign(dyn.scanMoved().begin(), dyn.scanMoved().end());
  dyn.clearScanMoved();
  for (Body* b : simulated) moved.push_back(b);
  const bool memoUsable = memoEpoch == bodyEpoch && moved.size() * 4 < static_cast<size_t>(n);
  if (memoUsable) std::sort(moved.begin(), moved.end());
  auto isMoved = [&](const Body* b) { return std::binary_search(moved.begin(), moved.end(), b); };
  if (!memoUsable) pairMemo.clear();
  pairMemo.resize(static_cast<size_t>(n));
  memoEpoch = bodyEpoch;
  // The trigger first.
  auto sides = [&](const btBroadphasePair& pair, Body*& t, Body*& o) {
    t = bodyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    o = bodyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (t && !t->isTrigger()) std::swap(t, o);
  };
  // Pairs of a few triggers come interleaved: each trigger's side is worked out once.
  std::vector<Volume>& volumes = scanVolumes;
  volumes.clear();
  auto volumeOf = [&](const btCollisionObject& co) -> const Volume& {
    for (const Volume& v : volumes)
      if (v.co == &co) return v;
    return volumes.emplace_back(co);
  };
  for (int i = 0; i < n; ++i) {
    const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
    const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
    PairMemo& memo = pairMemo[static_cast<size_t>(i)];
    if (memoUsable && memo.p0 == p0 && memo.p1 == p1 &&
        (!memo.t || (!isMoved(memo.t) && !isMoved(memo.o)))) {
      if (memo.hit) {
        scanHits.push_back({memo.part, memo.t, memo.o});
        scanOrder.push_back({memo.t->id, memo.o->id});
      }
      continue;
    }
    memo = {p0, p1, nullptr, nullptr, -1, false};
    // Each pair is a chain of misses (its proxies, their objects, our bodies) that do not
    // depend on the pair before: ask ahead for each link of the pairs to come, so that
    // their misses overlap this one's work (as the sync does for bodies).
    if (i + 8 < n) {
      __builtin_prefetch(pairs[i + 8].m_pProxy0);
      __builtin_prefetch(pairs[i + 8].m_pProxy1);
    }
    if (i + 4 < n) {
      __builtin_prefetch(pairs[i + 4].m_pProxy0->m_clientObject);
      __builtin_prefetch(pairs[i + 4].m_pProxy1->m_clientObject);
    }
    if (i + 2 < n) {
      __builtin_prefetch(
          bodyOf(static_cast<btCollisionObject*>(pairs[i + 2].m_pProxy0->m_clientObject)));
      __builtin_prefetch(
          bodyOf(static_cast<btCollisionObject*>(pairs[i + 2].m_pProxy1->m_clientObject)));
    }
    // The proxies' groups tell the triggers: the objects need not be read for pairs
    // without one.
    if (!isTriggerGroup(p0->m_collisionFilterGroup) && !isTriggerGroup(p1->m_collisionFilterGroup))
      continue;
    Body *t, *o;
    sides(pairs[i], t, o);
    if (!t || !o || t->dead || o->dead) continue;
    if (!t->isTrigger() || o->isTrigger()) continue;
    memo.t = t;
    memo.o = o;
    int part = -1;
    int hit = quickInside(volumeOf(*t->co), *o);
    if (hit < 0) hit = keptExactOverlap(dyn, *t, *o, part);
    if (!hit) continue;
    if (o->kind == BodyKind::Rigid && o->parts.empty()) continue;  // nothing to touch with
    memo.hit = true;
    memo.part = part;
    scanHits.push_back({part, t, o});
    scanOrder.push_back({t->id, o->id});
  }
  // The same touches in the same cache order as last step are the same set: most steps
  // of a crowd change no pair, and the set of overlaps goes on as it is.
  triggersUnchanged = triggersAsScanned && scanOrder == lastScanOrder;
  if (triggersUnchanged) return;
  out.clear();
  for (const ScanHit& h : scanHits)
    out.push_back(Touch{{h.t->id, h.o->id}, h.t, h.o, 0, h.part, nullptr});
  if (scanOrder != lastScanOrder) {
    // By key is by the two sides' places in the bodies' list: two stable counting sorts
    // (the other's place, then the trigger's), linear in the touches and the bodies. A
    // crowd's pairs change order at a third of its steps.
    const size_t range = bodies.size();
    auto countingSort = [&](const std::vector<uint32_t>& in, std::vector<uint32_t>& sorted,
                            auto slotOf) {
      slotCounts.assign(range + 1, 0);
      for (uint32_t k : in) ++slotCounts[slotOf(scanHits[k]) + 1];
      for (size_t c = 1; c <= range; ++c) slotCounts[c] += slotCounts[c - 1];
      sorted.resize(in.size());
      for (uint32_t k : in) sorted[slotCounts[slotOf(scanHits[k])]++] = k;
    };
    scanPermTmp.resize(out.size());
    for (uint32_t k = 0; k < scanPermTmp.size(); ++k) scanPermTmp[k] = k;
    countingSort(scanPermTmp, scanPerm, [](const ScanHit& h) { return h.o->slot; });
    scanPermTmp.swap(scanPerm);
    countingSort(scanPermTmp, scanPerm, [](const ScanHit& h) { return h.t->slot; });
    lastScanOrder.swap(scanOrder);
  }
  scanSorted.clear();
  for (uint32_t k : scanPerm) scanSorted.push_back(out[k]);
  out.swap(scanSorted);
}

void PhysicsSystem::Impl::scanContacts(std::vector<Touch>& out) {
  out.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Most manifolds of a pile hold only points not yet touching: find the deepest
    // point before looking at the bodies.
    int best = -1;
    btScalar bestDist = 0;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      btScalar d = m->getContactPoint(j).getDistance();
      if (d <= 0 && (best < 0 || d < bestDist)) {
        best = j;
        bestDist = d;
      }
    }
    if (best < 0) continue;
    Body* a = bodyOf(m->getBody0());
    Body* b = bodyOf(m->getBody1());
    if (!a || !b || a->dead || b->dead) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    int ia = pt.m_index0, ib = pt.m_index1;
    if (a->id > b->id) {
      std::swap(a, b);
      std::swap(ia, ib);
    }
    out.push_back(Touch{{a->id, b->id}, a, b, ia, ib, &pt});
  }
  std::stable_sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Touch& x, const Touch& y) { return x.key == y.key; }),
            out.end());
}

void PhysicsSystem::Impl::pushSides(const Overlap& o, bool enter, bool trigger,
                                    std::vector<Delivery>& out) {
  Delivery::Kind k = trigger ? (enter ? Delivery::TriggerEnter : Delivery::TriggerExit)
                             : (enter ? Delivery::CollisionEnter : Delivery::CollisionExit);
  auto add = [&](const Ref<GameObject>& recv, const Ref<GameObject>& other,
                 const Ref<Component>& col, Vec3 rv) {
    if (recv) out.push_back(Delivery{k, recv, other, col, rv, o.point});
  };
  add(o.objA, o.objB, o.colB, o.relVel);
  add(o.rbObjA, o.objB, o.colB, o.relVel);
  add(o.objB, o.objA, o.colA, -o.relVel);
  add(o.rbObjB, o.objA, o.colA, -o.relVel);
}

void PhysicsSystem::Impl::diff(std::vector<Overlap>& old, std::vector<Touch>& now, bool trigger,
                               std::vector<Delivery>& out) {
  // Usually nothing began or ended since the last step.
  if (old.size() == now.size() &&
      std::equal(old.begin(), old.end(), now.begin(),
                 [](const Overlap& o, const Touch& t) { return o.key == t.key; }))
    return;
  std::vector<Delivery>& enters = enterBuf;
  std::vector<Overlap>& merged = mergeBuf;
  enters.clear();
  merged.clear();
  merged.reserve(now.size());
  size_t i = 0, j = 0;
  while (i < old.size() || j < now.size()) {
    if (j == now.size() || (i < old.size() && old[i].key < now[j].key)) {
      pushSides(old[i++], false, trigger, out);
    } else if (i == old.size() || now[j].key < old[i].key) {
      const Touch& t = now[j++];
      Overlap o;
      o.key = t.key;
      fillRouting(o, *t.a, t.partA, *t.b, t.partB);
      if (t.contact) {
        // Halfway between the surfaces; the velocity is A's minus B's, sides in id order.
        btVector3 p = (t.contact->getPositionWorldOnA() + t.contact->getPositionWorldOnB()) * 0.5f;
        o.point = fromBt(p);
        o.relVel = fromBt(pointVelocity(*t.a, p) - pointVelocity(*t.b, p));
      } else {
        o.point = t.b->object->transform().position();
      }
      pushSides(o, true, trigger, enters);
      merged.push_back(std::move(o));
    } else {
      // Still touching: keep who was reported at the start, so the exit matches it.
      merged.push_back(std::move(old[i++]));
      ++j;
    }
  }
  out.insert(out.end(), enters.begin(), enters.end());
  enters.clear();
  old.swap(merged);
  merged.clear();  // its storage is reused next time
}

void PhysicsSystem::Impl::exitsFor(const Body& b, std::vector<Delivery>& out) {
  auto drop = [&](std::vector<Overlap>& set, bool trigger) {
    for (const Overlap& o : set)
      if (o.key.a == b.id || o.key.b == b.id) pushSides(o, false, trigger, out);
    std::erase_if(set, [&](const Overlap& o) { return o.key.a == b.id || o.key.b == b.id; });
  };
  drop(triggers, true);
  drop(contacts, false);
  triggersAsScanned = false;
}

void PhysicsSystem::Impl::exitsForPart(const Body& b, const Component& part,
                                       std::vector<Delivery>& out) {
  // Pairs the body touched with this part end; if another part still touches, the next
  // step reports a new begin with that one.
  auto byPart = [&](const Overlap& o) {
    return (o.key.a == b.id && o.colA.get() == &part) || (o.key.b == b.id && o.colB.get() == &part);
  };
  auto drop = [&](std::vector<Overlap>& set, bool trigger) {
    for (const Overlap& o : set)
      if (byPart(o)) pushSides(o, false, trigger, out);
    std::erase_if(set, byPart);
  };
  drop(triggers, true);
  drop(contacts, false);
  triggersAsScanned = false;
}

void PhysicsSystem::Impl::reportRemoval(std::vector<Delivery>& exits) {
  if (!unloading) deliver(exits);
  exits.clear();
}

void PhysicsSystem::Impl::deliver(std::vector<Delivery>& list) {
  for (const Delivery& d : list) {
    GameObject* r = d.receiver.get();
    GameObject* other = d.other.get();
    // Nothing is said to or about an object that is gone.
    if (!r || !other || !r->activeInHierarchy()) continue;
    Contact c{other, d.otherCollider.get(), d.relVel, d.point};
    size_t n = r->components().size();
    for (size_t k = 0; k < n && d.receiver && d.other; ++k) {
      if (k >= r->components().size()) break;
      auto* beh = dynamic_cast<Behaviour*>(r->components()[k].get());
      if (!beh || !beh->isActiveAndEnabled()) continue;
      switch (d.kind) {
        case Delivery::TriggerEnter:
          beh->OnTriggerEnter(c);
          break;
        case Delivery::TriggerExit:
          beh->OnTriggerExit(c);
          break;
        case Delivery::CollisionEnter:
          beh->OnCollisionEnter(c);
          break;
        case Delivery::CollisionExit:
          beh->OnCollisionExit(c);
          break;
      }
    }
  }
}

}  // namespace ft
