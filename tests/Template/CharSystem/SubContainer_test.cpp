/*
 * Checks two helpers for crowds: a container that numbers its followers and tells them when they
 * join or leave, and a distributor that spreads the copying of a source skeleton's pose over
 * several frames. In the container tests the followers write to one shared log and keep the number
 * they were given, so both the callbacks and the numbering can be read back. In the distributor
 * tests the source foot gets a new position for each frame, and the receivers' feet then tell who
 * was updated in that frame.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/TrackedObject.h"
#include "Engine/RuntimeFixture.h"
#include "Template/CharSystem/DistributorAnimation.h"
#include "Template/CharSystem/SubContainer.h"
#include "platform/core/Behaviour.h"

using namespace Template::CharSystem;

namespace {

// A follower that can be destroyed; it writes what it hears into a shared log.
class Follower : public platform::Behaviour, public ISubCharacter {
public:
    // Must be set before the follower joins a container, because OnAdded and OnDeleted write
    // through it. F does this.
    std::vector<std::string>* log = nullptr;
    // Starts at -1, a value the container does not hand out in these tests, so a follower without
    // a number stands out.
    int32_t id = -1;
    int32_t idPlacement() const override { return id; }
    void SetIdPlacement(int32_t v) override { id = v; }
    void OnAdded() override { log->push_back("+" + Owner().Name()); }
    void OnDeleted() override { log->push_back("-" + Owner().Name()); }
};

// A plain follower.
class PlainFollower : public Engine::DI::TrackedObject, public ISubCharacter {
public:
    int32_t id = -1;
    int added = 0;
    int32_t idPlacement() const override { return id; }
    void SetIdPlacement(int32_t v) override { id = v; }
    void OnAdded() override { ++added; }
    void OnDeleted() override {}
};

class SubContainerTest : public gametest::RuntimeTest {
protected:
    Follower& F(const std::string& name) {
        auto& f = MakeComponent<Follower>(name);
        f.log = &log;
        return f;
    }
    std::vector<int32_t> Ids(const SubContainer& c) {
        std::vector<int32_t> out;
        // An entry whose follower was destroyed comes out of the loop as null; -99 marks it in the
        // expected lists.
        for (ISubCharacter* s : c) out.push_back(s ? s->idPlacement() : -99);
        return out;
    }
    std::vector<std::string> log;
};

TEST_F(SubContainerTest, JoiningNumbersFromOneAndRemovingRenumbersFromZero) {
    auto &a = F("a"), &b = F("b"), &c = F("c");
    SubContainer container;
    // A joining follower gets the count including itself, so 1, 2, 3. Removing a then renumbers
    // the others by index, b to 0 and c to 1, so the first number depends on whether such a
    // removal has happened.
    container.AddRange(std::vector<ISubCharacter*>{&a, &b, &c});
    EXPECT_EQ(Ids(container), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c"}));
    EXPECT_TRUE(container.Remove(&a));
    EXPECT_EQ(Ids(container), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(log.back(), "-a");
    EXPECT_FALSE(container.Remove(&a));
    EXPECT_FALSE(container.Contains(&a));
    EXPECT_TRUE(container.Contains(&c));
    EXPECT_EQ(container[1], &c);
    // Two entries are left, so 2 is the first index past the end.
    EXPECT_THROW(container[2], platform::ArgumentOutOfRangeException);
    EXPECT_THROW(container[-1], platform::ArgumentOutOfRangeException);
}

TEST_F(SubContainerTest, RemoveTakesEveryCopyOfTheFollower) {
    auto &a = F("a"), &b = F("b");
    SubContainer container;
    // The same follower fills two of the three entries, and a single Remove has to drop both,
    // leaving b alone with number 0.
    container.AddRange(std::vector<ISubCharacter*>{&a, &b, &a});
    EXPECT_TRUE(container.Remove(&a));
    EXPECT_EQ(container.Count(), 1);
    EXPECT_EQ(b.idPlacement(), 0);
}

TEST_F(SubContainerTest, RemovingAnAmountTakesTheFirstOnesAndRenumbers) {
    struct Case {
        int32_t amount;
        int32_t removed;
        std::vector<int32_t> ids;
    };
    // An amount above the count takes what is there: asking for 7 of 3 removes 3. Otherwise the
    // front goes first, so taking 2 leaves only c, renumbered to 0.
    const Case cases[] = {{2, 2, {0}}, {1, 1, {0, 1}}, {3, 3, {}}, {7, 3, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount);
        log.clear();
        auto &a = F("a"), &b = F("b"), &c = F("c");
        const std::vector<ISubCharacter*> three{&a, &b, &c};
        SubContainer container(&three);
        EXPECT_EQ(container.RemoveSubCharacters(k.amount), k.removed);
        EXPECT_EQ(Ids(container), k.ids);
    }
    SubContainer container;
    // The amount must be at least 1, and this is checked even when the container is empty.
    EXPECT_THROW(container.RemoveSubCharacters(0), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(container.RemoveSubCharacters(-1), platform::ArgumentOutOfRangeException);
}

TEST_F(SubContainerTest, APredicateRemovalKeepsTheSurvivorsNumbers) {
    auto &a = F("a"), &b = F("b"), &c = F("c");
    SubContainer container;
    container.AddRange(std::vector<ISubCharacter*>{&a, &b, &c});
    // Unlike the other two ways of removing, this one does not renumber: a and c keep 1 and 3, so
    // a number no longer tells the position.
    EXPECT_EQ(container.RemoveSubCharacters([&](ISubCharacter* s) { return s == &b; }), 1);
    EXPECT_EQ(Ids(container), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(log.back(), "-b");
    try {
        container.RemoveSubCharacters(ISubContainer::Predicate{});
        ADD_FAILURE() << "no error";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "The predicate has a null value!...");
    }
}

TEST_F(SubContainerTest, ADestroyedFollowerIsCountedButNeverCalled) {
    auto &a = F("a"), &b = F("b"), &c = F("c");
    SubContainer container;
    container.AddRange(std::vector<ISubCharacter*>{&a, &b, &c});
    // The entry stays after its follower is destroyed: it still counts and still takes up index 1,
    // but reads as null.
    DestroyNow(b.Owner());
    EXPECT_EQ(container.Count(), 3);
    EXPECT_EQ(container[1], nullptr);
    EXPECT_TRUE(container.Remove(&a));
    EXPECT_EQ(Ids(container), (std::vector<int32_t>{-99, 1})) << "c is the second entry kept";
    log.clear();
    // The destroyed b has a place in the list but gets no OnDeleted, so c alone writes to the log.
    container.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"-c"}));
    EXPECT_EQ(container.Count(), 0);
}

TEST_F(SubContainerTest, EmptyEntriesPlainFollowersAndTheCollectionRules) {
    PlainFollower plain;
    SubContainer container;
    // A null entry is accepted and takes a place, which is why plain, added second, becomes number
    // 2.
    container.Add(nullptr);
    container.Add(&plain);
    EXPECT_EQ(container.Count(), 2);
    EXPECT_EQ(plain.added, 1);
    EXPECT_EQ(plain.idPlacement(), 2);
    std::array<ISubCharacter*, 3> out{};
    // Two entries copied from index 1 exactly fill the array of 3. Starting at 2 would leave room
    // for only one, so that call is refused.
    container.CopyTo(out, 1);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(out[2], &plain);
    EXPECT_THROW(container.CopyTo(out, 2), platform::ArgumentException);
    EXPECT_THROW(container.IsReadOnly(), platform::NotImplementedException);
    EXPECT_THROW(container.AddRange(nullptr), platform::ArgumentNullException);
}

// Skeletons of a root and two children; each receiver starts at the origin.
class DistributorTest : public gametest::RuntimeTest {
protected:
    // Each node name begins with the name of its own skeleton, so source and receiver nodes do not
    // share names and the copy cannot rely on equal ones.
    platform::SceneObject& Skeleton(const std::string& name) {
        auto& root = runtime->CreateObject(name);
        runtime->CreateObject(name + ".arm", &root);
        auto& leg = runtime->CreateObject(name + ".leg", &root);
        runtime->CreateObject(name + ".foot", &leg);
        return root;
    }
    void Pose(platform::SceneObject& source, float x) {
        // The path starts below the root. The foot is two levels down, so it shows that a copy
        // goes deeper than the root's direct children.
        source.Node().Find(source.Name() + ".leg/" + source.Name() + ".foot")->SetLocalPosition({x, 0, 0});
    }
    float FootX(platform::SceneObject& s) {
        return s.Node().Find(s.Name() + ".leg/" + s.Name() + ".foot")->LocalPosition().x;
    }
};

TEST_F(DistributorTest, APassCopiesBatchesFromTheTopDownAndCoversEveryReceiver) {
    struct Case {
        int roots, frames;
        std::vector<std::vector<int>> batches;  // receivers updated in each frame of a pass
    };
    // Neighbouring batches share one receiver: with 10 roots, 6 is in the first and second batch
    // and 3 in the second and third. With 11 roots the extra one joins the first batch, and with 2
    // roots over 3 frames the first batch is empty.
    const Case cases[] = {
        {10, 3, {{6, 7, 8, 9}, {3, 4, 5, 6}, {0, 1, 2, 3}}},
        {11, 3, {{6, 7, 8, 9, 10}, {3, 4, 5, 6}, {0, 1, 2, 3}}},
        {2, 3, {{}, {1}, {0, 1}}},
        {3, 1, {{0, 1, 2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.roots << " roots over " << k.frames << " frames");
        auto& source = Skeleton("src");
        DistributorAnimation distributor(&source.Node(), k.frames);
        std::vector<platform::SceneObject*> receivers;
        for (int i = 0; i < k.roots; ++i) {
            receivers.push_back(&Skeleton("r" + std::to_string(i)));
            distributor.AddRoot(&receivers.back()->Node());
        }
        // The second pass checks that the distributor starts again from the top after the lowest
        // batch.
        for (int pass = 1; pass <= 2; ++pass) {
            for (const auto& batch : k.batches) {
                // Pass and frame together make x new for each call, so a foot standing at x was
                // updated by this very Animate. The frame is read before Animate runs, since that
                // call moves on to the next batch.
                const float x = static_cast<float>(pass * 100 + distributor.currentFrame());
                Pose(source, x);
                distributor.Animate();
                for (int i = 0; i < k.roots; ++i) {
                    const bool expected = std::find(batch.begin(), batch.end(), i) != batch.end();
                    EXPECT_EQ(FootX(*receivers[static_cast<size_t>(i)]) == x, expected) << "receiver " << i;
                }
            }
        }
        // The next case uses the same names again, so this one removes its skeletons and steps the
        // runtime first.
        runtime->Destroy(source);
        for (auto* r : receivers) runtime->Destroy(*r);
        Step();
    }
}

TEST_F(DistributorTest, AddingAReceiverCopiesAtOnceAndOnlyMatchingNodes) {
    auto& source = Skeleton("src");
    Pose(source, 7);
    source.Node().SetLocalScale({2, 2, 2});
    // Animate is never called in this test, so any pose that arrives was copied by AddRoot itself.
    DistributorAnimation distributor(&source.Node(), 4);
    auto& small = runtime->CreateObject("small");
    auto& child = runtime->CreateObject("small.arm", &small);
    // This receiver has no leg or foot. The copy has to pass over those source nodes and still
    // bring the root's scale across.
    distributor.AddRoot(&small.Node());
    EXPECT_EQ(small.Node().LocalScale(), glm::vec3(2));
    EXPECT_EQ(child.Node().LocalPosition(), glm::vec3(0)) << "the arm has no pose of its own here";
    auto& full = Skeleton("full");
    distributor.AddRoot(&full.Node());
    EXPECT_EQ(FootX(full), 7);
    EXPECT_THROW(distributor.AddRoot(nullptr), platform::NullReferenceException);
    EXPECT_THROW(DistributorAnimation(nullptr, 3), platform::ArgumentNullException);
}

}  // namespace
