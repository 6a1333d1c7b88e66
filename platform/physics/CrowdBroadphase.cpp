#include "platform/physics/CrowdBroadphase.h"

#include <initializer_list>
#include <new>

namespace platform {

namespace {

// Pairs of leaves from two different trees, into the pair cache (which runs
// the world's filter on each).
struct PairCollider : btDbvt::ICollide {
    explicit PairCollider(btDbvtBroadphase& bp) : bp(bp) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa == pb) return;
        bp.m_paircache->addOverlappingPair(pa, pb);
        ++bp.m_newpairs;
    }
    btDbvtBroadphase& bp;
};

// Each leaf a query reaches, to its callback (a ray's callback is a box's).
struct LeafTester : btDbvt::ICollide {
    explicit LeafTester(btBroadphaseAabbCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& callback;
};

}  // namespace

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    if ((static_cast<uint32_t>(collisionFilterGroup) & crowdGroups_) == 0)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    // As Bullet makes its own, so that either side may free it.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = kCrowdStage;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = crowd_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    // Its pairs form at the next pass over the trees.
    return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    if (!InCrowd(absproxy)) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    crowd_.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    if (!InCrowd(absproxy)) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // As Bullet's dynamic tree moves a leaf: a step within its old bounds
    // widens them ahead of the motion, and only a leaf leaving them is put
    // in again; a jump elsewhere always is.
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved;
    if (Intersect(proxy->leaf->volume, aabb)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0) velocity[i] = -velocity[i];
        moved = crowd_.update(proxy->leaf, aabb, velocity, gDbvtMargin);
    } else {
        crowd_.update(proxy->leaf, aabb);
        moved = true;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (moved) m_needcleanup = true;
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    LeafTester tester(rayCallback);
    crowd_.rayTestInternal(crowd_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    LeafTester tester(callback);
    crowd_.collideTV(crowd_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), tester);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The crowd against the moving and the resting trees; Bullet's own pass
    // then pairs those two, and checks a share of all pairs for an end.
    crowd_.optimizeIncremental(1 + (crowd_.m_leaves * m_dupdates) / 100);
    if (crowd_.m_root) {
        PairCollider collider(*this);
        for (btDbvt& set : m_sets)
            if (set.m_root) crowd_.collideTTpersistentStack(crowd_.m_root, set.m_root, collider);
    }
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds;
    bool any = false;
    for (const btDbvt* tree : {&m_sets[0], &m_sets[1], &crowd_}) {
        if (!tree->m_root) continue;
        if (any)
            Merge(bounds, tree->m_root->volume, bounds);
        else
            bounds = tree->m_root->volume;
        any = true;
    }
    if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

void CrowdBroadphase::resetPool(btDispatcher* dispatcher) {
    // Bullet starts its ids again only once no proxy is left.
    if (crowd_.m_leaves == 0) btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace platform
