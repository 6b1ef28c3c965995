/*
 * Checks the static RemoteConfig getters with and without a registered JSON service. Each getter
 * takes a key and a local default, and the default comes back when there is no service, the key is
 * missing or the value can't be given in the asked type. The registration outlives a single test,
 * so the fixture drops it each time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/remote/JsonRemoteConfigService.h"
#include "engine/remote/RemoteConfig.h"

using namespace engine;

namespace {
class Remote : public ::testing::Test {
protected:
    void TearDown() override { RemoteConfig::Unregister(); }
};
}  // namespace

TEST_F(Remote, NoServiceGivesTheLocalDefaults) {
    ASSERT_FALSE(RemoteConfig::hasService());
    EXPECT_EQ(RemoteConfig::GetInt("TestRemoteValue", 7), 7);
    EXPECT_EQ(RemoteConfig::Get("Text", "local"), "local");
    // Five billion is beyond a 32-bit int, so a default narrowed on its way through would show
    // here.
    EXPECT_EQ(RemoteConfig::GetLong("Big", 5'000'000'000LL), 5'000'000'000LL);
    EXPECT_TRUE(RemoteConfig::GetBool("Flag", true));
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("F", 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetDouble("D", 2.25), 2.25);
}

TEST_F(Remote, RegisteredServiceAnswersKnownKeysOfTheRightType) {
    RemoteConfig::Register(
        std::make_unique<JsonRemoteConfigService>(nlohmann::json{{"TestRemoteValue", 42},
                                                                 {"Text", "remote"},
                                                                 {"Big", 6'000'000'000LL},
                                                                 {"Flag", false},
                                                                 {"F", 0.25},
                                                                 {"Huge", 6'000'000'000LL}}));
    EXPECT_EQ(RemoteConfig::GetInt("TestRemoteValue", 7), 42);
    EXPECT_EQ(RemoteConfig::Get("Text", "local"), "remote");
    EXPECT_EQ(RemoteConfig::GetLong("Big", 0), 6'000'000'000LL);
    EXPECT_FALSE(RemoteConfig::GetBool("Flag", true));
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("F", 1.f), 0.25f);
    EXPECT_EQ(RemoteConfig::GetInt("Missing", 3), 3);

    LogCapture log;
    EXPECT_EQ(RemoteConfig::GetInt("Text", 3), 3);  // wrong type
    EXPECT_EQ(RemoteConfig::GetInt("Huge", 3), 3);  // does not fit an int
    // F holds 0.25, and a nonzero number turned into a bool would be true as well, so it is the
    // warning count below that shows the value was refused.
    EXPECT_TRUE(RemoteConfig::GetBool("F", true));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    RemoteConfig::Unregister();
    EXPECT_EQ(RemoteConfig::GetInt("TestRemoteValue", 7), 7);
}
