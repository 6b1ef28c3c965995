// The application's trip to the background and back: every awoken component hears it once
// per change, whatever the scene; components not yet awake, and a quitting world, do not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"

using namespace engine;

namespace {

class PauseListener : public Component {
    LW_COMPONENT(PauseListener)
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

}  // namespace

TEST(ApplicationPause, EveryAwokenComponentHearsEachChangeOnce) {
    World world;
    Scene* second = world.CreateScene("Second");
    auto* a = world.CreateGameObject("A")->AddComponent<PauseListener>();
    auto* b = world.CreateGameObject("B", second)->AddComponent<PauseListener>();
    GameObject* asleep = world.CreateGameObject("Asleep");
    asleep->SetActive(false);
    auto* c = asleep->AddComponent<PauseListener>();
    EXPECT_FALSE(world.isApplicationPaused());

    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true);
    EXPECT_TRUE(world.isApplicationPaused());
    world.StepFrames(2);  // the world runs on if it is stepped; only the platform stops it
    world.SetApplicationPaused(false);
    world.SetApplicationPaused(false);
    EXPECT_EQ(a->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(c->heard.empty());

    // Woken later, it hears the next change.
    asleep->SetActive(true);
    world.SetApplicationPaused(true);
    EXPECT_EQ(c->heard, (std::vector<bool>{true}));
    world.Quit();
    world.SetApplicationPaused(false);
    EXPECT_EQ(a->heard, (std::vector<bool>{true, false, true}));
}
