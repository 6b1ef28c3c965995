// Sound: the synthesised bank, choosing a sound by clip name, mixing the playing sources at
// their volumes, and the device staying harmless without a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "render/AudioDevice.h"
#include "render/SoundBank.h"

using namespace engine;

namespace {

float Peak(const std::vector<float>& v) {
    float p = 0.f;
    for (float s : v) p = std::max(p, std::abs(s));
    return p;
}

class Mixing : public ::testing::Test {
protected:
    void TearDown() override { AudioListener::SetVolume(1.f); }

    AudioSource* Source(const char* clipName, float length) {
        GameObject* go = world.CreateGameObject(clipName);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = AudioClip::Create(clipName, length);
        return s;
    }
    std::vector<float> Mix(int samples = 2048) {
        std::vector<render::MixVoice> voices;
        render::CollectVoices(world.Service<AudioSystem>().PlayingSources(), bank, voices);
        std::vector<float> out(static_cast<std::size_t>(samples));
        render::MixVoices(voices, render::SoundBank::kRate, out);
        return out;
    }

    World world;
    render::SoundBank bank;
};

}  // namespace

TEST(SoundBank, ClipNamesPickSounds) {
    using render::SoundKind;
    struct Case {
        const char* name;
        SoundKind kind;
    } cases[] = {
        {"ArrowShot", SoundKind::Shot},         {"laser_fire", SoundKind::Shot},
        {"ZombieHit", SoundKind::Hit},          {"CoinPickup", SoundKind::Coin},
        {"WallDestroyed", SoundKind::WallFall}, {"NukeExplosion", SoundKind::Explosion},
        {"ButtonClick", SoundKind::Click},      {"MainMenuMusic", SoundKind::MusicMenu},
        {"GameplayMusic", SoundKind::MusicGameplay}, {"GameOverTheme", SoundKind::MusicGameOver},
        {"LevelCompleteMusic", SoundKind::MusicWin}, {"Whatever", SoundKind::Generic},
    };
    for (const Case& c : cases) EXPECT_EQ(render::KindForClipName(c.name), c.kind) << c.name;
}

TEST(SoundBank, EverySoundIsAudibleAndInRange) {
    render::SoundBank bank;
    for (int k = 0; k < render::kSoundKindCount; ++k) {
        const auto& s = bank.Samples(static_cast<render::SoundKind>(k));
        ASSERT_GT(s.size(), 1000u) << k;
        EXPECT_GT(Peak(s), 0.05f) << k;
        EXPECT_LE(Peak(s), 1.f) << k;
    }
    // Short effects are short; music runs for bars.
    EXPECT_LT(bank.Samples(render::SoundKind::Shot).size(), std::size_t(render::SoundBank::kRate / 2));
    EXPECT_GT(bank.Samples(render::SoundKind::MusicGameplay).size(), std::size_t(render::SoundBank::kRate * 2));
}

TEST_F(Mixing, PlayingSourceIsHeardAtItsVolume) {
    AudioSource* s = Source("ArrowShot", 0.2f);
    s->Play();
    world.StepFrames(1);
    const float full = Peak(Mix());
    EXPECT_GT(full, 0.05f);
    s->volume = 0.5f;
    EXPECT_NEAR(Peak(Mix()), full * 0.5f, full * 0.02f);
}

TEST_F(Mixing, SilentWhenStoppedMutedPausedOrListenerAtZero) {
    AudioSource* s = Source("GameplayMusic", 10.f);
    s->loop = true;
    s->Play();
    world.StepFrames(2);
    ASSERT_GT(Peak(Mix()), 0.01f);
    struct Case {
        const char* what;
        void (*apply)(AudioSource*);
        void (*undo)(AudioSource*);
    } cases[] = {
        {"muted", [](AudioSource* a) { a->mute = true; }, [](AudioSource* a) { a->mute = false; }},
        {"paused", [](AudioSource* a) { a->Pause(); }, [](AudioSource* a) { a->UnPause(); }},
        {"listener", [](AudioSource*) { AudioListener::SetVolume(0.f); },
         [](AudioSource*) { AudioListener::SetVolume(1.f); }},
        {"stopped", [](AudioSource* a) { a->Stop(); }, [](AudioSource* a) { a->Play(); }},
    };
    for (const Case& c : cases) {
        c.apply(s);
        EXPECT_EQ(Peak(Mix()), 0.f) << c.what;
        c.undo(s);
        world.StepFrames(1);
        EXPECT_GT(Peak(Mix()), 0.01f) << "after " << c.what;
    }
}

TEST_F(Mixing, SourcesAreHeardFromTheirPlayPosition) {
    // A clip past the end of its synthesised sound is silent unless it loops.
    AudioSource* s = Source("ArrowShot", 5.f);
    s->Play();
    world.StepFrames(1);
    s->SetTime(3.f);
    EXPECT_EQ(Peak(Mix()), 0.f);
    AudioSource* music = Source("MenuMusic", 60.f);
    music->loop = true;
    music->Play();
    world.StepFrames(1);
    music->SetTime(59.f);  // far past one loop of the synthesised bars: wraps round
    EXPECT_GT(Peak(Mix()), 0.01f);
}

TEST_F(Mixing, OneShotsMixOverTheMainClip) {
    AudioSource* s = Source("Unused", 1.f);
    s->PlayOneShot(AudioClip::Create("CoinPickup", 0.3f), 1.f);
    world.StepFrames(1);
    const float one = Peak(Mix());
    EXPECT_GT(one, 0.05f);
    s->PlayOneShot(AudioClip::Create("CoinPickup", 0.3f), 0.f);
    EXPECT_NEAR(Peak(Mix()), one, 1e-4f);  // a zero-volume shot adds nothing
}

TEST_F(Mixing, ClipWithOwnSamplesPlaysThem) {
    AudioSource* s = Source("x", 1.f);
    s->clip = AudioClip::FromSamples("Shot", std::vector<float>(44100, 0.25f));
    s->Play();
    world.StepFrames(1);
    const std::vector<float> out = Mix(256);
    EXPECT_NEAR(out[10], 0.25f, 1e-6f);  // its own samples, not the synthesised shot
    EXPECT_NEAR(out[200], 0.25f, 1e-6f);
}

TEST(AudioDeviceTest, DummyDriverIsHarmless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    GameObject* go = world.CreateGameObject("Music");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("GameplayMusic", 4.f);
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
    device.Close();
    device.Update(world, 1.f / 60.f);  // closed: nothing happens
    EXPECT_FALSE(device.isOpen());
}
