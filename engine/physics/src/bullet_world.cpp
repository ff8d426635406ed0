// Where our step differs from Bullet's, for crowds of bodies moved by their transforms:
// the broadphase pass over the moving proxies, the bounds and the velocities of such
// bodies.
#include "physics/src/bullet_world.h"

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
bool pairsWithKinematic(const btDbvtProxy* p) {
  return (p->m_collisionFilterMask & group::Kinematic) != 0;
}

}  // namespace

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Only the deferred pass is replaced. With many bodies that are not kinematic (a pile
  // of dynamic ones), Bullet's pass is the right one, and keeps their pair order.
  if (!m_deferedcollide || m_paircache->hasDeferredRemoval()) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    return;
  }
  size_t queries = 0;
  for (int s = 0; s < STAGECOUNT; ++s)
    for (btDbvtProxy* p = m_stageRoots[s]; p; p = p->links[1]) queries += isKinematic(p) ? 0 : 2;
  for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p; p = p->links[1])
    queries += pairsWithKinematic(p) ? 1 : 0;
  if (queries * 4 > static_cast<size_t>(m_sets[0].m_leaves + m_sets[1].m_leaves)) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    return;
  }
  collideAroundKinematic(dispatcher);
}

// Bullet's collide(), step for step, except for its two tree-against-tree passes: a
// kinematic body pairs only with bodies that are not kinematic, so each of those few
// queries the trees instead, and the crowd is never tested against itself.
void Broadphase::collideAroundKinematic(btDispatcher* dispatcher) {
  m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
  if (m_fixedleft) {
    const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
    m_sets[1].optimizeIncremental(1 + (m_sets[1].m_leaves * m_fupdates) / 100);
    m_fixedleft = btMax<int>(0, m_fixedleft - count);
  }
  // The oldest stage of moving proxies rests: into the fixed set.
  m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
  btDbvtProxy* current = m_stageRoots[m_stageCurrent];
  if (current) {
    do {
      btDbvtProxy* next = current->links[1];
      listRemove(current, m_stageRoots[current->stage]);
      listAppend(current, m_stageRoots[STAGECOUNT]);
      m_sets[0].remove(current->leaf);
      ATTRIBUTE_ALIGNED16(btDbvtVolume)
      curAabb = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
      current->leaf = m_sets[1].insert(curAabb, current);
      current->stage = STAGECOUNT;
      current = next;
    } while (current);
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
  }
  // Every pair Bullet's passes find that has a side in the moving set and may pass the
  // filter: moving non-kinematic against both sets, resting partners of kinematic
  // bodies against the moving set. A pair found twice is found once in the cache.
  PairMaker maker(this);
  for (int s = 0; s < STAGECOUNT; ++s)
    for (btDbvtProxy* p = m_stageRoots[s]; p; p = p->links[1])
      if (!isKinematic(p)) {
        maker.leaf = p->leaf;
        m_sets[1].collideTV(m_sets[1].m_root, p->leaf->volume, maker);
        m_sets[0].collideTV(m_sets[0].m_root, p->leaf->volume, maker);
      }
  if (m_sets[0].m_root)
    for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p; p = p->links[1])
      if (pairsWithKinematic(p)) {
        maker.leaf = p->leaf;
        m_sets[0].collideTV(m_sets[0].m_root, p->leaf->volume, maker);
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

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0) return;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
      continue;
    const btTransform& was = body->getInterpolationWorldTransform();
    const btTransform& now = body->getWorldTransform();
    if (body->getMotionState() || !(was.getBasis() == now.getBasis())) {
      body->saveKinematicState(timeStep);
      continue;
    }
    btVector3 v = (now.getOrigin() - was.getOrigin()) / timeStep;
    body->setLinearVelocity(v);
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationLinearVelocity(v);
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->setInterpolationWorldTransform(now);
  }
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* co = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !co->isActive()) continue;
    if (co->isKinematicObject()) {
      Body* b = bodyOf(co);
      if (b && b->boundsFresh) continue;
      if (b) {
        b->boundsFresh = true;
        if (b->group == group::Kinematic) {
          slackBounds(*b);
          continue;
        }
      }
    }
    updateSingleAabb(co);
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
  auto* proxy = static_cast<btDbvtProxy*>(co.getBroadphaseHandle());
  auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
  if (keep) {
    // Kept bounds are still handed over once a step: that keeps the body among the
    // moving proxies (unchanged bounds cost no tree update), where a moved body belongs;
    // one left out would rest into the fixed tree and move back at its next change.
    if (proxy->stage != bp->m_stageCurrent)
      bp->setAabb(proxy, b.slackLo, b.slackHi, getDispatcher());
    return false;
  }
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(pose, lo, hi);
  // As Bullet pads every box, for its contact threshold.
  const btScalar pad = gContactBreakingThreshold + kSlack;
  b.slackLo = lo - btVector3(pad, pad, pad);
  b.slackHi = hi + btVector3(pad, pad, pad);
  b.slackOrigin = pose.getOrigin();
  b.slackBasis = pose.getBasis();
  b.hasSlack = true;
  bp->setAabb(proxy, b.slackLo, b.slackHi, getDispatcher());
  return true;
}

}  // namespace ft::physics_detail
