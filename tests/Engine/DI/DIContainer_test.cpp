/*
 * Checks the two stores the container keeps for a service type: a single slot that holds the last
 * registration, and an ordered list that Bind copies out and AsSingleton searches. Services come
 * in two kinds, plain tracked objects and scene components, and both must read as null once they
 * are gone. The stores are static and shared by the tests, so the fixture empties them before and
 * after each one.
 */
#include "Engine/DI/DIContainer.h"

#include <forward_list>
#include <list>
#include <memory>
#include <ranges>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "platform/core/Behaviour.h"

using Engine::DI::Binding;
using Engine::DI::DIContainer;

namespace {

class IService {
public:
    virtual ~IService() = default;
    virtual int Id() const = 0;
};

// A plain object service.
class PlainService : public IService, public Engine::DI::TrackedObject {
public:
    explicit PlainService(int id) : id_(id) {}
    int Id() const override { return id_; }

private:
    int id_;
};

// A component service, destroyed with its scene.
class ComponentService : public platform::Behaviour, public IService {
public:
    int Id() const override { return 100; }
};

class NeverRegistered {
public:
    virtual ~NeverRegistered() = default;
};

class DIContainerTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        RuntimeTest::TearDown();
    }
    // The slot and the list are separate: a service put in the slot does not show up in Bind. Both
    // have to be emptied.
    static void Reset() {
        DIContainer::ResetSingleton<IService>();
        DIContainer::Clear<IService>();
    }
    PlainService a{1}, b{2}, c{3};
};

// A dead or null entry becomes -1 instead of being left out, so the comparisons also see its
// position.
std::vector<int> Ids(const Engine::DI::BindingSnapshot<IService>& s) {
    std::vector<int> ids;
    for (const auto& e : s) ids.push_back(e ? e->Id() : -1);
    return ids;
}

}  // namespace

TEST_F(DIContainerTest, SingleSlotKeepsTheLastRegistrationAndRefusesNull) {
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), nullptr);
    DIContainer::RegisterAsSingle<IService>(&a);
    DIContainer::RegisterAsSingle<IService>(&b);
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), &b);

    try {
        // The cast gives the null a pointer type, so the call goes to the raw pointer form. The
        // refusal must come before the slot is written, as the check for b below shows.
        DIContainer::RegisterAsSingle<IService>(static_cast<IService*>(nullptr));
        FAIL() << "null was accepted";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "eventObject has a null value!...");
    }
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), &b);

    DIContainer::ResetSingleton<IService>();
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), nullptr);
}

TEST_F(DIContainerTest, UnregisteredTypeReadsNullWithoutError) {
    EXPECT_EQ(DIContainer::GetAsSingle<NeverRegistered>(), nullptr);
    EXPECT_EQ(DIContainer::Bind<NeverRegistered>().size(), 0u);
    EXPECT_EQ(DIContainer::AsSingleton(DIContainer::Bind<NeverRegistered>()), nullptr);
}

TEST_F(DIContainerTest, SharedValueRecordStaysAliveInTheSlot) {
    std::weak_ptr<PlainService> watch;
    {
        auto copy = std::make_shared<PlainService>(9);
        watch = copy;
        // The slot takes shared ownership here. When the block ends it is the only owner left, so
        // the object lives until ResetSingleton, and the weak pointer proves that it is freed
        // then.
        DIContainer::RegisterAsSingle<IService>(copy);
    }
    ASSERT_NE(DIContainer::GetAsSingle<IService>(), nullptr);
    EXPECT_EQ(DIContainer::GetAsSingle<IService>()->Id(), 9);
    DIContainer::ResetSingleton<IService>();
    EXPECT_TRUE(watch.expired());
}

TEST_F(DIContainerTest, DestroyedComponentReadsNullInTheSlot) {
    auto& service = MakeComponent<ComponentService>();
    DIContainer::RegisterAsSingle<IService>(&service);
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), &service);
    DestroyNow(service.Owner());
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), nullptr);
}

// Plain services freed while still registered: reading them afterwards would
// touch freed memory (AddressSanitizer reports it); they must read as null.
TEST_F(DIContainerTest, APlainServiceFreedWhileRegisteredReadsNull) {
    auto tracked = std::make_unique<PlainService>(7);
    auto shared = std::make_shared<PlainService>(8);
    DIContainer::RegisterAsSingle<IService>(tracked.get());
    DIContainer::Register<IService>(tracked.get());
    DIContainer::Register<IService>(std::weak_ptr<PlainService>(shared));
    EXPECT_EQ(Ids(DIContainer::Bind<IService>()), (std::vector<int>{7, 8}));
    tracked.reset();
    shared.reset();
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), nullptr);
    // Freeing a service does not take its entry out of the list: two entries still come back, both
    // reading null.
    EXPECT_EQ(Ids(DIContainer::Bind<IService>()), (std::vector<int>{-1, -1}));
    EXPECT_EQ(DIContainer::AsSingleton(DIContainer::Bind<IService>()), nullptr);
}

TEST_F(DIContainerTest, AnUntrackedPlainPointerIsRefusedAndTheSlotIsUnchanged) {
    struct Untracked : IService {
        int Id() const override { return 5; }
    } untracked;
    DIContainer::RegisterAsSingle<IService>(&a);
    // This type is neither a TrackedObject nor a component, so the container could not notice its
    // end and a stored pointer might dangle. Both forms of registration refuse it and leave the
    // stores as they were.
    EXPECT_THROW(DIContainer::RegisterAsSingle<IService>(&untracked), platform::ArgumentException);
    EXPECT_THROW(DIContainer::Register<IService>(&untracked), platform::ArgumentException);
    EXPECT_EQ(DIContainer::GetAsSingle<IService>(), &a);
    EXPECT_EQ(DIContainer::Bind<IService>().size(), 0u);
}

TEST_F(DIContainerTest, RegisteringTheSameObjectTwiceKeepsOneEntry) {
    DIContainer::Register<IService>(&a);
    DIContainer::Register<IService>(&a);
    EXPECT_EQ(Ids(DIContainer::Bind<IService>()), (std::vector<int>{1}));
    DIContainer::Register<IService>(&b);
    EXPECT_EQ(Ids(DIContainer::Bind<IService>()), (std::vector<int>{1, 2}));
}

TEST_F(DIContainerTest, RegisterRangeAppendsInOrderWithoutDuplicateCheck) {
    DIContainer::Register<IService>(&a);
    std::vector<IService*> more{&b, &a, &c};
    // Unlike Register, a range is appended as it is: a is already listed, yet b, a, c gives 1, 2,
    // 1, 3.
    DIContainer::RegisterRange<IService>(more);
    EXPECT_EQ(Ids(DIContainer::Bind<IService>()), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_THROW(DIContainer::RegisterRange<IService>(static_cast<const std::vector<IService*>*>(nullptr)),
                 platform::ArgumentNullException);
    DIContainer::Clear<IService>();
    EXPECT_TRUE(DIContainer::Bind<IService>().empty());
}

TEST_F(DIContainerTest, BindIsASnapshot) {
    DIContainer::Register<IService>(&a);
    // The snapshot is a copy of the list at this moment, so neither the later registration of b
    // nor the Clear changes it.
    auto snapshot = DIContainer::Bind<IService>();
    DIContainer::Register<IService>(&b);
    DIContainer::Clear<IService>();
    EXPECT_EQ(Ids(snapshot), (std::vector<int>{1}));
    EXPECT_EQ(DIContainer::Bind<IService>().size(), 0u);
}

TEST_F(DIContainerTest, AsSingletonOverAListWalksToTheFirstLiveEntry) {
    struct Case {
        std::vector<IService*> list;
        IService* expected;
    };
    // Null entries are passed over and order decides among the rest: with a null in front a is
    // picked, and with b before a it is b. An empty list and one with only nulls both give null
    // without an error.
    const std::vector<Case> cases = {
        {{nullptr, &a, &b}, &a},
        {{}, nullptr},
        {{nullptr, nullptr}, nullptr},
        {{&b, &a}, &b},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(DIContainer::AsSingleton(tc.list), tc.expected);
        EXPECT_EQ(DIContainer::AsSingleton(std::span<IService* const>(tc.list)), tc.expected);
    }
    EXPECT_THROW(DIContainer::AsSingleton(static_cast<const std::vector<IService*>*>(nullptr)),
                 platform::ArgumentNullException);
}

TEST_F(DIContainerTest, AsSingletonOverANonListSequenceLooksOnlyAtTheFirstElement) {
    // A std::list has no random access and so does not count as a list here. The leading null is
    // the answer, although a vector with the same contents would give a.
    EXPECT_EQ(DIContainer::AsSingleton(std::list<IService*>{nullptr, &a, &b}), nullptr);
    EXPECT_EQ(DIContainer::AsSingleton(std::forward_list<IService*>{&b, &a}), &b);
    EXPECT_EQ(DIContainer::AsSingleton(std::list<IService*>{}), nullptr);

    // A lazy sequence: later elements are never pulled.
    int furthest = -1;
    std::vector<IService*> backing{nullptr, &a};
    // The filter accepts every element and is there for its type: a filtered view has no random
    // access, so the rule for the first element applies. The transform notes the highest index
    // pulled. Ending at 0 means that the first element was read and index 1, which holds a, was
    // not.
    auto lazy = std::views::iota(0, 2) | std::views::transform([&](int i) {
                    furthest = std::max(furthest, i);
                    return backing[static_cast<size_t>(i)];
                }) |
                std::views::filter([](IService*) { return true; });
    EXPECT_EQ(DIContainer::AsSingleton(lazy), nullptr);
    EXPECT_EQ(furthest, 0);
}

TEST_F(DIContainerTest, AsSingletonSkipsAComponentWhoseSceneWasUnloaded) {
    auto& oldCollector = MakeComponent<ComponentService>("old");
    DIContainer::Register<IService>(&oldCollector);
    // Loading another scene destroys the old component while its entry is still registered, so the
    // new one is registered behind a dead entry.
    runtime->LoadSceneFromJson("Reloaded", R"({"objects":[]})");
    Step();
    auto& newCollector = MakeComponent<ComponentService>("new");
    DIContainer::Register<IService>(&newCollector);

    Binding<IService> picked = DIContainer::AsSingleton(DIContainer::Bind<IService>());
    EXPECT_EQ(picked.Get(), &newCollector);
    // The dead entry was dropped, so reloads do not grow the list.
    EXPECT_EQ(DIContainer::Bind<IService>().size(), 1u);
}
