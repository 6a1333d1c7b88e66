/*
 * Puts the same collision bodies through CrowdBroadphase and Bullet's btDbvtBroadphase and
 * requires the same answers from both. CrowdWorlds mirrors adds, moves and removals into two
 * collision worlds, and Pass lets both update their overlapping pairs, which has to happen before
 * pairs are compared. Results are compared by user index, because each world holds its own
 * objects. Pair and box results are first narrowed to bodies whose exact bounds meet, since caches
 * and trees may report more than that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/CrowdBroadphase.h"

using platform::CrowdBroadphase;

namespace {

// Groups as layer bits: two crowd layers that pair with neither, a moving
// layer that pairs with all, and a resting one.
constexpr int kCrowdA = 1, kCrowdB = 2, kMoving = 4, kResting = 8;
// Bullet pairs two bodies only if the group of each is in the mask of the other, so the table has
// to stay symmetric: kMoving lists kCrowdA and kCrowdA lists kMoving. Resting bodies leave out
// their own group.
int MaskOf(int group) {
    switch (group) {
        case kCrowdA:
        case kCrowdB: return kMoving | kResting;
        case kMoving: return kCrowdA | kCrowdB | kMoving | kResting;
        default: return kCrowdA | kCrowdB | kMoving;
    }
}

// The same bodies in a world on the crowd broadphase and in one on
// Bullet's own, moved alike; pairs found once per pass over the trees.
class CrowdWorlds {
public:
    CrowdWorlds() {
        crowd_.SetCrowdGroups(kCrowdA | kCrowdB);
        crowd_.m_deferedcollide = true;
        // With this flag set, Bullet's tree broadphase does not look for pairs when a body is
        // added or moved, only when overlapping pairs are calculated. Pairs are therefore current
        // only after Pass.
        plain_.m_deferedcollide = true;
    }

    void Add(int group, const btVector3& at, float radius) {
        auto shape = std::make_unique<btSphereShape>(radius);
        for (Side* s : {&crowdSide_, &plainSide_}) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            // The index is never reused, so it goes on naming the same body in both worlds after a
            // removal has shifted the vector positions.
            o->setUserIndex(next_);
            if (group == kResting) o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            s->world.addCollisionObject(o.get(), group, MaskOf(group));
            s->objects.push_back(std::move(o));
        }
        groups_.push_back(group);
        shapes_.push_back(std::move(shape));
        ++next_;
    }
    void Move(size_t i, const btVector3& to) {
        for (Side* s : {&crowdSide_, &plainSide_}) {
            s->objects[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
            s->world.updateSingleAabb(s->objects[i].get());
        }
    }
    void Remove(size_t i) {
        for (Side* s : {&crowdSide_, &plainSide_}) {
            // The world holds a raw pointer to the object, so it has to let go before the erase
            // frees it. Bodies behind i move down one position.
            s->world.removeCollisionObject(s->objects[i].get());
            s->objects.erase(s->objects.begin() + static_cast<long>(i));
        }
        groups_.erase(groups_.begin() + static_cast<long>(i));
    }
    size_t Count() const { return groups_.size(); }
    int Group(size_t i) const { return groups_[i]; }
    btVector3 Position(size_t i) const { return crowdSide_.objects[i]->getWorldTransform().getOrigin(); }
    void Pass() {
        for (Side* s : {&crowdSide_, &plainSide_}) s->world.getBroadphase()->calculateOverlappingPairs(&s->dispatcher);
    }

    using Pairs = std::set<std::pair<int, int>>;
    // The pairs in the cache whose bodies' bounds meet now (a cache may
    // still hold a few that ended, until its next check of them).
    Pairs Meeting(bool crowd) const { return MeetingIn(crowd ? crowdSide_ : plainSide_); }
    // Reports user indexes of the bodies whose own bounds meet the box, after asking the
    // broadphase for candidates.
    std::set<int> InBox(bool crowd, const btVector3& lo, const btVector3& hi) const {
        const Side& s = crowd ? crowdSide_ : plainSide_;
        struct Collect : btBroadphaseAabbCallback {
            std::set<int> found;
            bool process(const btBroadphaseProxy* p) override {
                found.insert(static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex());
                return true;
            }
        } collect;
        const_cast<btBroadphaseInterface*>(s.world.getBroadphase())->aabbTest(lo, hi, collect);
        std::set<int> meeting;  // the tree's bounds are wider than the bodies'
        for (int id : collect.found) {
            btVector3 a, b;
            BoundsOf(s, id, a, b);
            if (TestAabbAgainstAabb2(a, b, lo, hi)) meeting.insert(id);
        }
        return meeting;
    }
    std::set<int> OnRay(bool crowd, const btVector3& from, const btVector3& to) const {
        const Side& s = crowd ? crowdSide_ : plainSide_;
        btCollisionWorld::AllHitsRayResultCallback hits(from, to);
        // The callback's default group is 1, the same bit as kCrowdA, which the crowd bodies'
        // masks (4 | 8) leave out. Without this line the ray would pass through the crowds.
        hits.m_collisionFilterGroup = -1;  // every layer
        s.world.rayTest(from, to, hits);
        std::set<int> ids;
        for (int i = 0; i < hits.m_collisionObjects.size(); ++i) ids.insert(hits.m_collisionObjects[i]->getUserIndex());
        return ids;
    }
    const CrowdBroadphase& Broadphase() const { return crowd_; }

private:
    struct Side {
        // Members are built in declaration order, which gives the dispatcher a finished
        // configuration and the world a finished dispatcher.
        explicit Side(btBroadphaseInterface& bp) : dispatcher(&config), world(&dispatcher, &bp, &config) {}
        ~Side() {
            // Runs before the members are destroyed, so the world forgets the objects while both
            // still exist.
            for (auto& o : objects) world.removeCollisionObject(o.get());
        }
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher;
        btCollisionWorld world;
        std::vector<std::unique_ptr<btCollisionObject>> objects;
    };
    // Leaves lo and hi unset when no object has the id, so callers may pass only ids found in the
    // same side.
    static void BoundsOf(const Side& s, int id, btVector3& lo, btVector3& hi) {
        for (const auto& o : s.objects)
            if (o->getUserIndex() == id) o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    }
    static Pairs MeetingIn(const Side& s) {
        Pairs out;
        const btBroadphasePairArray& pairs =
            const_cast<btCollisionWorld&>(s.world).getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            btVector3 alo, ahi, blo, bhi;
            a->getCollisionShape()->getAabb(a->getWorldTransform(), alo, ahi);
            b->getCollisionShape()->getAabb(b->getWorldTransform(), blo, bhi);
            if (!TestAabbAgainstAabb2(alo, ahi, blo, bhi)) continue;
            // Ordering the two ids makes (7, 3) and (3, 7) the same entry, whichever proxy a cache
            // stores first. The references std::minmax returns are to temporaries, so the values
            // have to be copied into the set within this expression.
            out.insert(std::minmax(a->getUserIndex(), b->getUserIndex()));
        }
        return out;
    }

    CrowdBroadphase crowd_;
    btDbvtBroadphase plain_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    // Declared after the broadphases and shapes: the worlds go first.
    Side crowdSide_{crowd_};
    Side plainSide_{plain_};
    std::vector<int> groups_;
    int next_ = 0;
};

}  // namespace

TEST(CrowdBroadphase, FindsThePairsAndAnswersTheQueriesOfBulletsOwnBroadphase) {
    CrowdWorlds worlds;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-8.0f, 8.0f), step(-0.3f, 0.3f), size(0.3f, 1.2f);
    const int groups[] = {kCrowdA, kCrowdA, kCrowdB, kCrowdB, kCrowdB, kMoving, kResting};
    // The height is scaled by 0.1, which keeps the bodies in a flat slab of 16 by 1.6 by 16 where
    // overlaps are frequent.
    auto spot = [&] { return btVector3(across(rng), across(rng) * 0.1f, across(rng)); };
    for (int i = 0; i < 120; ++i) worlds.Add(groups[i % 7], spot(), size(rng));

    for (int pass = 0; pass < 60; ++pass) {
        // Walk the moving ones a little, now and then jump one elsewhere,
        // and let bodies go and come.
        for (size_t i = 0; i < worlds.Count(); ++i) {
            if (worlds.Group(i) == kResting) continue;
            // In passes 4, 13, 22 and so on, each fifth body jumps to a new spot; otherwise a body
            // shifts by at most 0.3 along x and z.
            const btVector3 to = pass % 9 == 4 && i % 5 == 0 ? spot()
                                                          : worlds.Position(i) + btVector3(step(rng), 0, step(rng));
            worlds.Move(i, to);
        }
        if (pass % 7 == 3) {
            worlds.Remove(static_cast<size_t>(pass) % worlds.Count());
            // Here pass % 7 is 3, so the newcomer belongs to kCrowdB, and a crowd layer keeps
            // gaining and losing tree entries.
            worlds.Add(groups[pass % 7], spot(), size(rng));
        }
        worlds.Pass();

        const CrowdWorlds::Pairs crowd = worlds.Meeting(true), plain = worlds.Meeting(false);
        ASSERT_EQ(crowd, plain) << "pass " << pass;
        const btVector3 lo = spot() - btVector3(2, 2, 2), hi = lo + btVector3(4, 4, 4);
        ASSERT_EQ(worlds.InBox(true, lo, hi), worlds.InBox(false, lo, hi)) << "pass " << pass;
        const btVector3 from = spot() + btVector3(0, 5, 0), to = spot() - btVector3(0, 5, 0);
        ASSERT_EQ(worlds.OnRay(true, from, to), worlds.OnRay(false, from, to)) << "pass " << pass;
    }
    EXPECT_GT(worlds.Meeting(true).size(), 20u);  // the case has pairs to find
    int inCrowd = 0;
    for (size_t i = 0; i < worlds.Count(); ++i) inCrowd += worlds.Group(i) == kCrowdA || worlds.Group(i) == kCrowdB;
    EXPECT_EQ(worlds.Broadphase().CrowdCount(), inCrowd);
    // Five of the seven entries in groups are crowd layers, so the first 120 bodies hold 17 * 5 +
    // 1 = 86. The nine replacements each add a crowd body, so the number cannot drop below that.
    EXPECT_GT(inCrowd, 60);
}
