// The scheduler driven by the world's frames through the hidden "Korvel Wait" object.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

using engine::World;

namespace {
struct DriverFixture : ::testing::Test {
    void SetUp() override {
        KorvelWait::ResetAll();
        // Set after the reset, so the next wait is the first need again and calls this hook, which
        // brings the driver object into being.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    }
    void TearDown() override {
        // The hook is static and would otherwise outlast this test and fire for a later test's
        // first wait.
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
    }
};
}  // namespace

TEST_F(DriverFixture, FramesDriveWaitsAndTheDriverSurvivesSceneUnloads) {
    World world;
    engine::Scene* game = world.CreateScene("GameScene");
    world.SetActiveScene(game);
    int done = 0;
    Wait::JustWait(0.5f).OnComplete([&] { ++done; });
    engine::GameObject* driver = world.Find("Korvel Wait");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->scene(), world.dontDestroyOnLoadScene());
    world.UnloadScene(game);
    // At 60 frames a second 0.5 s is 30 frames; checking after 29 and 31 keeps rounding in the
    // summed time from deciding the result.
    world.StepFrames(29);
    EXPECT_EQ(done, 0);
    world.StepFrames(2);
    EXPECT_EQ(done, 1);
}

TEST_F(DriverFixture, ShuttingTheWorldDownDropsEveryWait) {
    int done = 0;
    {
        World world;
        Wait::JustWait(1.f).OnComplete([&] { ++done; });
        world.StepFrames(10);
    }
    EXPECT_FALSE(KorvelWait::Exists());
    EXPECT_TRUE(KorvelWait::ActiveWaits().empty());
    // A wait that had outlived the first world would be ticked here.
    World next;
    next.StepFrames(120);
    EXPECT_EQ(done, 0);
}
