// Where our step differs from Bullet's, for crowds of bodies moved by their transforms:
// the broadphase pass over the moving proxies, the bounds and the velocities of such
// bodies.
#include "bullet_world.h"

namespace ft::physics_detail {

namespace {

// Bullet's stage lists (private to its broadphase source).
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}
void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Offers each box overlap to the pair cache, as Bullet's own collider does.
struct PairMaker : btDbvt::ICollide {
  btDbvtBroadphase* bp;
  const btDbvtNode* leaf = nullptr;
  explicit PairMaker(btDbvtBroadphase* b) : bp(b) {}
  void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
    if (na == nb) return;
    bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data),
                                        static_cast<btDbvtProxy*>(nb->data));
    ++bp->m_newpairs;
  }
  void Process(const btDbvtNode* n) override { Process(n, leaf); }
};

bool isKinematic(const btDbvtProxy* p) {
  return (p->m_collisionFilterGroup & group::Kinematic) != 0;
}

}  // namespace

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Only the deferred pass is replaced. With many bodies that are not kinematic (a pile
  // of dynamic ones), Bullet's pass is the right one, and keeps their pair order.
  auto bulletsPass = [&] {
    freshKinematic_.clear();  // Bullet's pass (or the immediate queries) found their pairs
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  };
  // The movers still in the moving set, each once (Bullet's own pass rests them too).
  std::sort(movers_.begin(), movers_.end());
  movers_.erase(std::unique(movers_.begin(), movers_.end()), movers_.end());
  std::erase_if(movers_, [](const btDbvtProxy* p) { return p->stage == STAGECOUNT; });
  if (!m_deferedcollide || m_paircache->hasDeferredRemoval()) return bulletsPass();
  // Kinematic proxies with new bounds query only the fixed tree, which holds no crowd:
  // those queries are cheap whatever their number.
  if (movers_.size() * 8 > static_cast<size_t>(m_sets[0].m_leaves + m_sets[1].m_leaves))
    return bulletsPass();
  collideAroundKinematic(dispatcher);
  freshKinematic_.clear();
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int shapeType, void* userPtr, int collisionFilterGroup,
                                           int collisionFilterMask, btDispatcher* dispatcher) {
  btBroadphaseProxy* p = btDbvtBroadphase::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  markFresh(p);
  return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::erase(freshKinematic_, static_cast<btDbvtProxy*>(proxy));
  std::erase(movers_, static_cast<btDbvtProxy*>(proxy));
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  markFresh(proxy);
}

void Broadphase::markFresh(btBroadphaseProxy* proxy) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (!isKinematic(p)) {
    movers_.push_back(p);  // made unique at the pass
    return;
  }
  // Immediate mode pairs the proxy at once.
  if (m_deferedcollide && (freshKinematic_.empty() || freshKinematic_.back() != p))
    freshKinematic_.push_back(p);
}

// Bullet's collide(), step for step, except for its two tree-against-tree passes: a
// kinematic body pairs only with bodies that are not kinematic, so each of those few
// queries the trees, kinematic bodies with new bounds query the fixed tree, and the
// crowd is never tested against itself. A kinematic proxy whose bounds stayed cannot
// have gained a partner that did not query it.
void Broadphase::collideAroundKinematic(btDispatcher* dispatcher) {
  m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
  if (m_fixedleft) {
    const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
    m_sets[1].optimizeIncremental(1 + (m_sets[1].m_leaves * m_fupdates) / 100);
    m_fixedleft = btMax<int>(0, m_fixedleft - count);
  }
  // The oldest stage of moving proxies rests: into the fixed set. Kinematic ones stay
  // where they are (in the stage lists, never walked here): only the movers' stages are
  // read, not the crowd's lists.
  m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
  bool rested = false;
  for (btDbvtProxy* current : movers_) {
    if (current->stage != m_stageCurrent) continue;
    listRemove(current, m_stageRoots[current->stage]);
    listAppend(current, m_stageRoots[STAGECOUNT]);
    m_sets[0].remove(current->leaf);
    ATTRIBUTE_ALIGNED16(btDbvtVolume)
    curAabb = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
    current->leaf = m_sets[1].insert(curAabb, current);
    current->stage = STAGECOUNT;
    rested = true;
  }
  if (rested) {
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
  }
  // Every pair Bullet's passes find that has a side in the moving set and may pass the
  // filter. A pair found twice is found once in the cache.
  PairMaker maker(this);
  for (btDbvtProxy* p : movers_) {
    if (p->stage == STAGECOUNT) continue;  // rested just now: its pairs are known
    maker.leaf = p->leaf;
    m_sets[1].collideTV(m_sets[1].m_root, p->leaf->volume, maker);
    m_sets[0].collideTV(m_sets[0].m_root, p->leaf->volume, maker);
  }
  if (m_sets[1].m_root)
    for (btDbvtProxy* p : freshKinematic_) {
      if (p->stage == STAGECOUNT) continue;  // in the fixed tree: met by the movers' queries
      maker.leaf = p->leaf;
      m_sets[1].collideTV(m_sets[1].m_root, p->leaf->volume, maker);
    }
  if (m_needcleanup) {
    // Drop a slice of the pairs whose boxes parted (as Bullet does).
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    if (pairs.size() > 0) {
      int ni = btMin(pairs.size(), btMax<int>(m_newpairs, (pairs.size() * m_cupdates) / 100));
      for (int i = 0; i < ni; ++i) {
        btBroadphasePair& p = pairs[(m_cid + i) % pairs.size()];
        auto* pa = static_cast<btDbvtProxy*>(p.m_pProxy0);
        auto* pb = static_cast<btDbvtProxy*>(p.m_pProxy1);
        if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
          m_paircache->removeOverlappingPair(pa, pb, dispatcher);
          --ni;
          --i;
        }
      }
      m_cid = pairs.size() > 0 ? (m_cid + ni) % pairs.size() : 0;
    }
  }
  ++m_pid;
  m_newpairs = 1;
  m_needcleanup = false;
  m_updates_ratio = m_updates_call > 0 ? static_cast<btScalar>(m_updates_done) /
                                             static_cast<btScalar>(m_updates_call)
                                       : 0;
  m_updates_done /= 2;
  m_updates_call /= 2;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  // Bullet lists it last; removing it later finds nothing to remove there.
  const int n = m_nonStaticRigidBodies.size();
  if (body->isKinematicObject() && n > 0 && m_nonStaticRigidBodies[n - 1] == body)
    m_nonStaticRigidBodies.pop_back();
}

void DynamicsWorld::performDiscreteCollisionDetection() {
  if (anySimulated) return btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  updateAabbs();
  computeOverlappingPairs();
}

void DynamicsWorld::calculateSimulationIslands() {
  if (!nothingToSolve()) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  if (!nothingToSolve()) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0) return;
  // A body posed before the last save and not since had its velocity from that move and
  // gets it set to rest now; one not posed in either interval is at rest already.
  ++saves_;
  for (std::vector<Body*>* list : {&settling_, &moved_})
    for (Body* b : *list) {
      if (b->savedAt == saves_ || !b->rb) continue;
      b->savedAt = saves_;
      saveOne(*b, timeStep);
    }
  settling_.swap(moved_);
  moved_.clear();
}

void DynamicsWorld::saveOne(Body& b, btScalar timeStep) {
  btRigidBody& body = *b.rb;
  if (body.getActivationState() == ISLAND_SLEEPING || !body.isKinematicObject()) return;
  const btTransform& was = body.getInterpolationWorldTransform();
  const btTransform& now = body.getWorldTransform();
  if (body.getMotionState() || !(was.getBasis() == now.getBasis())) {
    body.saveKinematicState(timeStep);
  } else {
    btVector3 v = (now.getOrigin() - was.getOrigin()) / timeStep;
    body.setLinearVelocity(v);
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(v);
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(now);
  }
  // What contacts report for it this step (the simulated ones take theirs before the tick).
  b.v0 = body.getLinearVelocity();
  b.w0 = body.getAngularVelocity();
}

void DynamicsWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
  // Bodies moved by code whose bounds went in when they were moved (a character's move
  // syncs the crowd before its sweeps) keep them; the others were posed since the last
  // save. Static bodies and triggers take their bounds when posed.
  for (Body* b : settling_) {
    if (b->boundsFresh || !b->co || !b->inWorld) continue;
    b->boundsFresh = true;
    if (b->group == group::Kinematic)
      slackBounds(*b);
    else
      updateSingleAabb(b->co.get());
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* rb = m_nonStaticRigidBodies[i];
    if (rb->isActive()) updateSingleAabb(rb);
  }
}

bool DynamicsWorld::slackBounds(Body& b) {
  btCollisionObject& co = *b.co;
  const btTransform& pose = co.getWorldTransform();
  constexpr btScalar kSlack = 0.4f;
  // Turned the same way, the shape's box is the old one shifted by the move.
  const btVector3 d = pose.getOrigin() - b.slackOrigin;
  const bool keep = b.hasSlack && btFabs(d.x()) <= kSlack && btFabs(d.y()) <= kSlack &&
                    btFabs(d.z()) <= kSlack && pose.getBasis() == b.slackBasis;
  // Unchanged bounds are not handed over: the broadphase keeps kinematic proxies among
  // the moving ones and pairs them again only when their bounds change.
  if (keep) return false;
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(pose, lo, hi);
  // As Bullet pads every box, for its contact threshold.
  const btScalar pad = gContactBreakingThreshold + kSlack;
  b.slackLo = lo - btVector3(pad, pad, pad);
  b.slackHi = hi + btVector3(pad, pad, pad);
  b.slackOrigin = pose.getOrigin();
  b.slackBasis = pose.getBasis();
  b.hasSlack = true;
  getBroadphase()->setAabb(co.getBroadphaseHandle(), b.slackLo, b.slackHi, getDispatcher());
  return true;
}

}  // namespace ft::physics_detail
