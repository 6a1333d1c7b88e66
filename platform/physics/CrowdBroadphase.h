#pragma once
// Bullet's dynamic-tree broadphase with a third tree for the crowd: the
// proxies on layers that pair with none of those layers, their own included
// (a battle's fighters, which pass through one another). The crowd's tree
// is tested against the other two, never against itself, so a thousand
// bodies packed in a melee cost no search for the pairs they may not form.
// Every other proxy lives as in btDbvtBroadphase, and queries (rays, boxes)
// see all three trees. Move proxies through setAabb: Bullet's extra
// setAabbForceUpdate is not virtual and knows only its own two trees.

#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform {

class CrowdBroadphase : public btDbvtBroadphase {
public:
    // Layer bits (a proxy's group) that go to the crowd's tree when their
    // proxy is made. The caller keeps them to layers that pair with none of
    // them; proxies made before a change stay in the tree they were put in.
    void SetCrowdGroups(uint32_t groups) { crowdGroups_ = groups; }
    uint32_t CrowdGroups() const { return crowdGroups_; }
    int CrowdCount() const { return crowd_.m_leaves; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    // The stage a crowd proxy carries: none of Bullet's own.
    static constexpr int kCrowdStage = -1;
    static bool InCrowd(const btBroadphaseProxy* proxy) {
        return static_cast<const btDbvtProxy*>(proxy)->stage == kCrowdStage;
    }

    btDbvt crowd_;
    uint32_t crowdGroups_ = 0;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace platform
