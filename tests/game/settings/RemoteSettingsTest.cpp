/*
 * Checks where a remote value comes from: the registered RemoteConfig service if it has the key,
 * otherwise a fallback. For the static getters the fallback is the caller's argument, for
 * TestRemoteValue() it is the testRemoteValue field. The last two tests go through the built game,
 * which reads remote_config.json from the data folder on its first frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/remote/JsonRemoteConfigService.h"
#include "game/settings/RemoteSettings.h"
#include "game/settings/SettingsManager.h"
#include "support/ServicesFixture.h"

using namespace engine;

TEST_F(ServicesTest, RemoteValuesFallBackToLocalDefaultsWithoutAService) {
    RemoteSettings rs;
    rs.testRemoteValue = 7;
    // The static getters know nothing of rs, so this gives the passed 3, while
    // rs.TestRemoteValue() below gives the field's 7.
    EXPECT_EQ(RemoteSettings::GetInt("TestRemoteValue", 3), 3);
    EXPECT_EQ(RemoteSettings::Get("Greeting", "merhaba"), "merhaba");
    EXPECT_EQ(RemoteSettings::GetBool("Flag", true), true);
    EXPECT_EQ(rs.TestRemoteValue(), 7);
    LogCapture log;
    EXPECT_EQ(rs.GetTestRemoteValue(), 7);
    EXPECT_TRUE(log.Contains("TestRemoteValue: 7"));
}

TEST_F(ServicesTest, RemoteValuesComeFromTheRegisteredService) {
    RemoteSettings rs;
    rs.testRemoteValue = 7;
    RemoteConfig::Register(std::make_unique<JsonRemoteConfigService>(nlohmann::json{
        {"TestRemoteValue", 42}, {"Greeting", "你好"}, {"Big", 5000000000LL}, {"Ratio", 0.25}}));
    EXPECT_EQ(rs.TestRemoteValue(), 42);
    EXPECT_EQ(RemoteSettings::Get("Greeting", "x"), "你好");
    // 5000000000 is above the 32-bit limit of 2147483647, so any narrowing to int on the way would
    // show here.
    EXPECT_EQ(RemoteSettings::GetLong("Big", 0), 5000000000LL);
    EXPECT_DOUBLE_EQ(RemoteSettings::GetDouble("Ratio", 1.0), 0.25);
    EXPECT_FLOAT_EQ(RemoteSettings::GetFloat("Missing", 1.5f), 1.5f);
}

TEST_F(ServicesTest, SettingsManagerStartsTheRemoteConfigFromTheDataFolder) {
    { std::ofstream(dataDir / "remote_config.json") << R"({"TestRemoteValue": 11})"; }
    BuildGame();
    EXPECT_FALSE(RemoteConfig::hasService());  // not before its first frame
    world.StepFrames(1);
    EXPECT_EQ(SettingsManager::RemoteSettings().TestRemoteValue(), 11);
}

TEST_F(ServicesTest, MissingOrBadRemoteConfigKeepsTheDefaults) {
    SettingsSceneData data;
    data.remoteSettings.testRemoteValue = 5;
    BuildGame(data);
    world.StepFrames(1);
    EXPECT_FALSE(RemoteConfig::hasService());
    EXPECT_EQ(SettingsManager::RemoteSettings().TestRemoteValue(), 5);

    { std::ofstream(dataDir / "remote_config.json") << R"([1, 2)"; }
    LogCapture log;
    // Called by hand because the first frame has already passed; the capture above therefore
    // counts this attempt alone.
    services.settings->StartRemoteConfig();
    EXPECT_EQ(log.Count(LogLevel::Warning, "remote_config.json: /: expected a JSON object"), 1);
    EXPECT_FALSE(RemoteConfig::hasService());
    EXPECT_EQ(SettingsManager::RemoteSettings().TestRemoteValue(), 5);
}
