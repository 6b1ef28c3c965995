// The sound card: the device queues the mix of the playing sources frame by frame, and stays
// harmless without a sound card. (Mixing itself is tested with the engine's audio.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "render/AudioDevice.h"

using namespace engine;

TEST(AudioDeviceTest, DummyDriverIsHarmless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    GameObject* go = world.CreateGameObject("Music");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Tone("GameplayMusic", 4.f, 220.f);
    s->loop = true;
    s->Play();
    render::AudioDevice device;
    const bool open = device.Open();
    for (int i = 0; i < 10; ++i) {
        world.StepFrames(1);
        device.Update(world, 1.f / 60.f);
    }
    if (open) {
        EXPECT_NEAR(static_cast<double>(device.samplesQueued()), 10.0 / 60.0 * device.rate(), 2.0);
    } else {
        EXPECT_EQ(device.samplesQueued(), 0);
    }
    device.Flush();
    device.Close();
    device.Update(world, 1.f / 60.f);  // closed: nothing happens
    EXPECT_FALSE(device.isOpen());
}
