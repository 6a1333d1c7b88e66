/*
 * Checks a channel that calls its listeners through an interface, and the Event wrapper that lets
 * outsiders subscribe but leaves raising and clearing to its owner. A raise walks the
 * subscriptions in order and hands each live listener to a callback. The test listeners write
 * their names to one shared log, and the tests compare that log with the expected order. Several
 * cases change the list, throw or free a listener to fix what a raise does then.
 */
#include "Engine/Events/InterfaceEvent.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Events/Event.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Behaviour.h"

using Engine::Events::Event;
using Engine::Events::InterfaceEvent;

namespace {

class IPing {
public:
    virtual ~IPing() = default;
    virtual void Ping() = 0;
};

// One static log serves all listeners, so the order of calls across different objects can be
// compared. It outlives a fixture, which is why SetUp clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A listener that can run an action while it is being called.
struct Listener : IPing, Engine::DI::TrackedObject {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> during;
    // The name is logged before the action runs, so a call still shows in the log when the action
    // throws.
    void Ping() override {
        Calls().push_back(name);
        if (during) during();
    }
};

class ComponentListener : public platform::Behaviour, public IPing {
public:
    void Ping() override { Calls().push_back("component"); }
};

// The members are public because the case lambdas reach them through a reference to this base
// class. From a test's derived class, protected members would not be accessible that way.
class InterfaceEventTest : public gametest::RuntimeTest {
public:
    void SetUp() override {
        RuntimeTest::SetUp();
        Calls().clear();
    }
    void Raise() {
        channel.Invoke([](IPing& p) { p.Ping(); });
    }
    InterfaceEvent<IPing> channel;
    Listener a{"a"}, b{"b"}, c{"c"}, d{"d"};
};

}  // namespace

TEST_F(InterfaceEventTest, RaisesInSubscriptionOrderAndCountsDuplicates) {
    Raise();
    EXPECT_TRUE(Calls().empty());
    channel.Subscribe(&a);
    channel.Subscribe(&b);
    channel.Subscribe(&a);
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "b", "a"}));
    Calls().clear();
    // Removes one subscription, the earliest: a, b, a becomes b, a.
    channel.Unsubscribe(&a);
    channel.Unsubscribe(&c);  // absent: nothing happens
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(InterfaceEventTest, ChangesDuringARaise) {
    struct Case {
        const char* name;
        std::function<void(InterfaceEventTest&)> duringA;
        // The names expected from the raise during which the change is made, not from a later one.
        std::vector<std::string> firstRaise;
    };
    const std::vector<Case> cases = {
        // Appended during the raise: called in it, after all earlier ones.
        {"subscribe", [](InterfaceEventTest& t) { t.channel.Subscribe(&t.d); }, {"a", "b", "c", "d"}},
        // Removing itself shifts the list: the next entry (b) is skipped.
        {"unsubscribe self", [](InterfaceEventTest& t) { t.channel.Unsubscribe(&t.a); }, {"a", "c"}},
        // Removing a later one: it is simply not reached.
        {"unsubscribe later", [](InterfaceEventTest& t) { t.channel.Unsubscribe(&t.c); }, {"a", "b"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        InterfaceEventTest& self = *this;
        // The cases leave different subscriptions behind, for example d after the first one, so
        // each starts from an empty channel.
        channel.UnsubscribeAll();
        Calls().clear();
        a.during = [&self, &tc] {
            self.a.during = nullptr;
            tc.duringA(self);
        };
        channel.Subscribe(&a);
        channel.Subscribe(&b);
        channel.Subscribe(&c);
        Raise();
        EXPECT_EQ(Calls(), tc.firstRaise);
    }
}

TEST_F(InterfaceEventTest, ListenerErrorEndsTheRaiseAndReachesTheRaiser) {
    a.during = [] { throw platform::InvalidOperationException("listener failed"); };
    channel.Subscribe(&a);
    channel.Subscribe(&b);
    // The channel does not catch the exception: it passes through Invoke, and b, which comes after
    // a, is not called.
    EXPECT_THROW(Raise(), platform::InvalidOperationException);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a"}));
}

TEST_F(InterfaceEventTest, DestroyedListenerIsSkippedUntilCleaned) {
    auto& component = MakeComponent<ComponentListener>();
    channel.Subscribe(&a);
    channel.Subscribe(&component);
    channel.Subscribe(&b);
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "component", "b"}));

    DestroyNow(component.Owner());
    Calls().clear();
    // The dead entry is passed over but keeps its place, so Count stays at 3 until CleanNulls
    // removes it.
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(channel.Count(), 3u);
    channel.CleanNulls();
    EXPECT_EQ(channel.Count(), 2u);
}

TEST_F(InterfaceEventTest, NullArgumentsAreRefusedAndLeaveTheListUnchanged) {
    channel.Subscribe(&a);
    EXPECT_THROW(channel.Subscribe(nullptr), platform::ArgumentNullException);
    EXPECT_THROW(channel.Unsubscribe(nullptr), platform::ArgumentNullException);
    EXPECT_EQ(channel.Count(), 1u);
}

namespace {
// Owns a channel: the only type that may raise or clear it.
class PingOwner {
public:
    // The second template argument names the class that gets access to Events, UnsubscribeAll and
    // CleanNulls. Here the owner names itself.
    Event<IPing, PingOwner> Pinged;
    void Raise() { Pinged.Events.Invoke([](IPing& p) { p.Ping(); }); }
    void Clear() { Pinged.UnsubscribeAll(); }
};

// Access checks are part of a requires expression, so a member that cannot be reached makes the
// concept false instead of stopping the build. The concepts are not members of the owner and
// therefore see the event as an outsider does.
template <class E>
concept OutsiderCanRaise = requires(E& e) { e.Events; };
template <class E>
concept OutsiderCanClear = requires(E& e) { e.UnsubscribeAll(); };
template <class E>
concept OutsiderCanClean = requires(E& e) { e.CleanNulls(); };
using PingEvent = Event<IPing, PingOwner>;
static_assert(!OutsiderCanRaise<PingEvent> && !OutsiderCanClear<PingEvent> && !OutsiderCanClean<PingEvent>,
              "only the owner raises, clears and cleans a channel");
static_assert(!std::is_copy_assignable_v<PingEvent> && !std::is_copy_constructible_v<PingEvent>,
              "a channel is never replaced or copied");
}  // namespace

TEST_F(InterfaceEventTest, EventForwardsSubscriptionToItsOwnersChannel) {
    PingOwner owner;
    owner.Pinged.Subscribe(&a);
    owner.Pinged.Subscribe(&b);
    owner.Pinged.Unsubscribe(&a);
    EXPECT_THROW(owner.Pinged.Subscribe(nullptr), platform::ArgumentNullException);
    owner.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b"}));
    owner.Clear();
    EXPECT_EQ(owner.Pinged.Count(), 0u);
}

// A plain listener that is freed without unsubscribing: a raise that still
// called it would read freed memory (AddressSanitizer reports it).
TEST_F(InterfaceEventTest, APlainListenerFreedWithoutUnsubscribingIsNeverCalled) {
    struct Case {
        const char* name;
        // Subscribes a listener called gone and hands back a function that frees it, so the test
        // decides when it dies.
        std::function<void(InterfaceEventTest&, std::function<void()>&)> subscribeAndFree;
    };
    const std::vector<Case> cases = {
        {"tracked, by pointer",
         [](InterfaceEventTest& t, std::function<void()>& free) {
             // A std::function needs a closure that can be copied, which a captured unique_ptr
             // would prevent. The outer shared_ptr makes it copyable, and resetting the inner
             // pointer frees the listener.
             auto gone = std::make_shared<std::unique_ptr<Listener>>(std::make_unique<Listener>("gone"));
             t.channel.Subscribe(gone->get());
             free = [gone] { gone->reset(); };
         }},
        {"shared, held weakly",
         [](InterfaceEventTest& t, std::function<void()>& free) {
             // The inner shared_ptr is the listener's only owner, so resetting it frees the object
             // even though the closure lives on.
             auto gone = std::make_shared<std::shared_ptr<Listener>>(std::make_shared<Listener>("gone"));
             t.channel.Subscribe(*gone);
             free = [gone] { gone->reset(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channel.UnsubscribeAll();
        Calls().clear();
        std::function<void()> free;
        channel.Subscribe(&a);
        c.subscribeAndFree(*this, free);
        channel.Subscribe(&b);
        // This first raise proves that gone was really subscribed; without it, its absence after
        // the free would prove nothing.
        Raise();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "gone", "b"}));
        free();
        Calls().clear();
        Raise();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "b"}));
        channel.CleanNulls();
        EXPECT_EQ(channel.Count(), 2u);
    }
}

TEST_F(InterfaceEventTest, ASharedListenerIsNotKeptAliveAndMayLeaveByItsOwnPointer) {
    auto shared = std::make_shared<Listener>("shared");
    const std::weak_ptr<Listener> watch = shared;
    channel.Subscribe(shared);
    channel.Subscribe(shared);
    // Entries are matched by object, not by the kind of pointer used to subscribe. One of the two
    // subscriptions goes, so the raise calls the listener once.
    channel.Unsubscribe(shared.get());  // Unsubscribe(this) from inside it
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"shared"}));
    channel.Unsubscribe(shared);
    EXPECT_EQ(channel.Count(), 0u);
    channel.Subscribe(shared);
    shared.reset();
    EXPECT_TRUE(watch.expired()) << "the channel kept its listener alive";
}

TEST_F(InterfaceEventTest, AnUntrackedPlainPointerIsRefused) {
    struct Untracked : IPing {
        void Ping() override {}
    } untracked;
    channel.Subscribe(&a);
    // Without tracking, the channel could not tell when this object is gone, so subscribing is
    // refused. Unsubscribing it is harmless, since no pointer is stored.
    EXPECT_THROW(channel.Subscribe(&untracked), platform::ArgumentException);
    channel.Unsubscribe(&untracked);  // never listed: nothing happens
    EXPECT_EQ(channel.Count(), 1u);
}
