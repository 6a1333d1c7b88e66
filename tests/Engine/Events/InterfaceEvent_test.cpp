#include "Engine/Events/InterfaceEvent.h"

#include <functional>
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

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A listener that can run an action while it is being called.
struct Listener : IPing {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> during;
    void Ping() override {
        Calls().push_back(name);
        if (during) during();
    }
};

class ComponentListener : public platform::Behaviour, public IPing {
public:
    void Ping() override { Calls().push_back("component"); }
};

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
    channel.Unsubscribe(&a);
    channel.Unsubscribe(&c);  // absent: nothing happens
    Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(InterfaceEventTest, ChangesDuringARaise) {
    struct Case {
        const char* name;
        std::function<void(InterfaceEventTest&)> duringA;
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

TEST_F(InterfaceEventTest, EventForwardsSubscriptionToItsChannel) {
    Event<IPing> event;
    event.Subscribe(&a);
    event.Subscribe(&b);
    event.Unsubscribe(&a);
    EXPECT_THROW(event.Subscribe(nullptr), platform::ArgumentNullException);
    event.Events.Invoke([](IPing& p) { p.Ping(); });
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b"}));
    event.UnsubscribeAll();
    EXPECT_EQ(event.Events.Count(), 0u);
}
