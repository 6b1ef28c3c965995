/*
 * Checks the shared haptics service: what it records, what it reports through its played event,
 * and how its history is trimmed. The tests play patterns and step a World between plays, so that
 * each record carries the frame it was played on. The service is fetched through the World, and
 * the first test also checks that the static instance is the same object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(Haptics, RecordsWhatPlaysAndNothingWhileOff) {
    World world;
    Haptics& haptics = Haptics::Instance();
    EXPECT_EQ(&haptics, &world.Service<Haptics>());
    EXPECT_TRUE(haptics.enabled());
    std::vector<HapticTypes> felt;
    Subscription sub = haptics.played.Subscribe([&](HapticTypes t) { felt.push_back(t); });

    haptics.Play(HapticTypes::LightImpact);
    world.StepFrames(2);
    haptics.Play(HapticTypes::HeavyImpact);
    haptics.SetEnabled(false);
    haptics.Play(HapticTypes::MediumImpact);
    haptics.SetEnabled(true);
    haptics.Play(HapticTypes::Selection);

    ASSERT_EQ(haptics.history().size(), 3u);
    EXPECT_EQ(haptics.history()[0].type, HapticTypes::LightImpact);
    EXPECT_EQ(haptics.history()[1].type, HapticTypes::HeavyImpact);
    // The world stepped twice between the first two plays, so the second record carries frame 2.
    EXPECT_EQ(haptics.history()[1].frame, 2);
    EXPECT_EQ(haptics.history()[2].type, HapticTypes::Selection);
    EXPECT_EQ(felt, (std::vector<HapticTypes>{HapticTypes::LightImpact, HapticTypes::HeavyImpact,
                                              HapticTypes::Selection}));

    // A value outside the enum is logged once and leaves the three records as they were.
    LogCapture log;
    haptics.Play(static_cast<HapticTypes>(42));
    EXPECT_EQ(haptics.history().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_STREQ(ToString(HapticTypes::MediumImpact), "MediumImpact");
    EXPECT_EQ(static_cast<int>(HapticTypes::HeavyImpact), 6);
}

TEST(Haptics, ALongSessionKeepsOnlyTheLatestPatterns) {
    World world;
    Haptics& haptics = world.Service<Haptics>();
    const std::size_t played = 5 * Haptics::kHistoryKept + 3;
    for (std::size_t i = 0; i < played; ++i) {
        haptics.Play(i % 2 ? HapticTypes::Selection : HapticTypes::LightImpact);
        world.StepFrames(1);
    }
    const auto& history = haptics.history();
    // The bounds let the history grow past kHistoryKept before old records are dropped, but not to
    // twice that number.
    EXPECT_GE(history.size(), Haptics::kHistoryKept);
    EXPECT_LT(history.size(), 2 * Haptics::kHistoryKept);
    // Oldest first, ending with the last one played, with no gap among those kept.
    EXPECT_EQ(history.back().type, HapticTypes::LightImpact);
    for (std::size_t i = 1; i < history.size(); ++i)
        EXPECT_EQ(history[i].frame, history[i - 1].frame + 1);
    // Each play is followed by one step, so play i falls on frame i and the last one on played -
    // 1.
    EXPECT_EQ(history.back().frame, static_cast<int64_t>(played - 1));
}
