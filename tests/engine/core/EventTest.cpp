/*
 * Checks how long listeners live, what a dispatch does when listeners come or go during it, and
 * what a named event reports to the trace. A Subscription holds its listener's place, and either
 * it or the event may be destroyed first.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(Event, SubscriptionGoneMeansListenerGone) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Invoke(2);
        EXPECT_EQ(e.ListenerCount(), 1u);
    }
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, RemovalDuringDispatchSkipsTheRemovedListener) {
    Event<> e;
    std::vector<int> calls;
    // Optional, because the first listener must capture it before the second one exists.
    std::optional<Subscription> second;
    Subscription first = e.Subscribe([&] {
        calls.push_back(1);
        second.reset();  // the second listener is removed while the event runs
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    Subscription third = e.Subscribe([&] { calls.push_back(3); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    Event<> e;
    int late = 0;
    std::vector<Subscription> subs;
    subs.push_back(e.Subscribe([&] {
        // The size test adds just one listener over both calls. The push_back may also move the
        // subscription of the listener that is running.
        if (subs.size() == 1) subs.push_back(e.Subscribe([&] { ++late; }));
    }));
    e.Invoke();
    EXPECT_EQ(late, 0);
    e.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(Event, ListenerMayRemoveItselfAndEventMayDieFirst) {
    Subscription keep;
    {
        Event<> e;
        Subscription self;
        int n = 0;
        // The capture is by reference, so self is already filled when the listener runs and resets
        // it.
        self = e.Subscribe([&] {
            ++n;
            self.Reset();
        });
        e.Invoke();
        e.Invoke();
        EXPECT_EQ(n, 1);
        keep = e.Subscribe([] {});
    }
    // The event is gone; resetting the subscription afterwards is harmless.
    keep.Reset();
    EXPECT_FALSE(keep.Connected());
}

TEST(Event, NamedEventReachesTheTraceWithArgumentNames) {
    enum class Color { Red };
    Event<int, std::string> e{"OnThing", {"count", "label"}};
    std::string seen;
    engine::SetEventTraceSink([&](const char* name, const std::vector<engine::TracedArg>& args) {
        seen = name;
        for (const auto& a : args) seen += std::string(" ") + a.name + "=" + a.json;
    });
    e.Invoke(3, "a\"b");
    // The sink is global and refers to the local seen, so it must be removed before the test ends.
    engine::SetEventTraceSink({});
    EXPECT_EQ(seen, "OnThing count=3 label=\"a\\\"b\"");
}
