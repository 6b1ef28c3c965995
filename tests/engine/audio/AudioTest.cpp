/*
 * Plays clips on audio sources inside a World and checks their position, looping, pausing,
 * one-shots, mixer volume and generated samples. A test builds a source through the fixture,
 * starts it, steps frames and reads the state back. The expected times count on 60 frames a
 * second, so 15 frames are 0.25 s, and on a first frame after Play that adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class Audio : public ::testing::Test {
protected:
    void TearDown() override {
        // Listener volume and pause are static, so they outlive the fixture's World and would leak
        // into the next test.
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
    }
    AudioSource* MakeSource(AudioClipPtr clip, bool loop, bool playOnAwake = false) {
        GameObject* go = world.CreateGameObject("Speaker");
        return MakeSourceOn(go, std::move(clip), loop, playOnAwake);
    }
    AudioSource* MakeSourceOn(GameObject* go, AudioClipPtr clip, bool loop, bool playOnAwake) {
        // The batch ends at the return, after the fields are set, so a source with playOnAwake is
        // already playing when the caller gets it.
        ActivationBatch batch;  // fields before OnEnable, as a scene builder sets them
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        return s;
    }
    World world;
};

}  // namespace

TEST_F(Audio, TimeAdvancesByFrameTimeAndAOneShotClipStops) {
    AudioSource* s = MakeSource(AudioClip::Create("Hit", 0.5f), false);
    s->Play();
    world.StepFrames(1);  // the frame it started in does not move it
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    world.StepFrames(15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    Time::SetTimeScale(0.f);  // a paused game does not pause its sounds
    // Six frames at time scale 0 still add 0.1 s: 0.25 + 0.1 = 0.35.
    world.StepFrames(6);
    EXPECT_NEAR(s->time(), 0.35f, 1e-4f);
    // TearDown does not put the time scale back, so the test does it itself.
    Time::SetTimeScale(1.f);
    // Nine frames more reach 0.5 s, the clip's length, and the position goes back to 0.
    world.StepFrames(9);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    EXPECT_TRUE(world.Service<AudioSystem>().PlayingSources().empty());
}

TEST_F(Audio, LoopWrapsAndPitchScalesTime) {
    AudioSource* s = MakeSource(AudioClip::Create("Ambient", 1.f), true);
    s->pitch = 2.f;
    s->Play();
    // The extra frame is the one the clip starts in; 1.2 s wraps once past the 1 s length and
    // leaves 0.2.
    world.StepFrames(1 + 36);  // 0.6 s at double speed = 1.2 s of clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    auto playing = world.Service<AudioSystem>().PlayingSources();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0], s);
}

TEST_F(Audio, PauseKeepsThePlaceAndDisableStops) {
    AudioSource* s = MakeSource(AudioClip::Create("Music", 10.f), false);
    s->Play();
    world.StepFrames(31);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    world.StepFrames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->UnPause();
    // Resuming has no idle first frame as Play does: all 30 frames count, taking 0.5 s to 1 s.
    world.StepFrames(30);
    EXPECT_NEAR(s->time(), 1.f, 1e-4f);
    // Deactivating the object works like Stop, not Pause: the place is lost at once, with no frame
    // stepped.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST_F(Audio, PlayOnAwakeAndMissingClip) {
    AudioSource* s = MakeSource(AudioClip::Create("Intro", 2.f), false, true);
    EXPECT_TRUE(s->isPlaying());
    LogCapture log;
    // Play and PlayOneShot on this source have no clip to use, and each logs one warning.
    AudioSource* empty = MakeSource(nullptr, false);
    empty->Play();
    empty->PlayOneShot(nullptr);
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(Audio, OneShotsPlayOverTheMainClipAndEnd) {
    AudioSource* s = MakeSource(AudioClip::Create("Loop", 5.f), true);
    s->Play();
    s->PlayOneShot(AudioClip::Create("Coin", 0.1f), 0.5f);
    world.StepFrames(1);
    ASSERT_EQ(s->oneShots().size(), 1u);
    // The coin lasts six frames; eight in all cover the start frame and leave one spare.
    world.StepFrames(7);
    EXPECT_TRUE(s->oneShots().empty());
    EXPECT_TRUE(s->isPlaying());  // the main clip goes on
    s->Stop();
    s->PlayOneShot(AudioClip::Create("Coin", 0.1f));
    EXPECT_TRUE(s->isPlaying());  // a one-shot alone counts as playing
}

TEST_F(Audio, MixerParametersAndVolumeChain) {
    auto mixer = AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    ASSERT_TRUE(music);
    ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", 0.f, "Music"));
    ASSERT_TRUE(mixer->ExposeParameter("MasterVolume", 0.f, "Master"));
    AudioSource* s = MakeSource(AudioClip::Create("Song", 3.f), true);
    s->outputAudioMixerGroup = music;
    s->volume = 0.5f;
    EXPECT_NEAR(s->EffectiveVolume(), 0.5f, 1e-6f);

    // 10^(-6.0206 / 20) is about 0.5, and the source's own volume of 0.5 makes it 0.25.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));  // half the amplitude
    float v = 0.f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -6.0206f);
    EXPECT_NEAR(s->EffectiveVolume(), 0.25f, 1e-4f);
    // The master level reaches the Music group too. By the formula -80 dB would leave 0.0001, but
    // the expected value is exactly 0, so this level counts as silence.
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -80.f));
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.f);
    // A master left silent would make the two zero checks below pass by itself.
    EXPECT_TRUE(mixer->ClearFloat("MasterVolume"));
    AudioListener::SetVolume(0.f);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.f);
    AudioListener::SetVolume(1.f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.f);

    // Unknown names change nothing.
    EXPECT_FALSE(mixer->SetFloat("Nope", 1.f));
    EXPECT_FALSE(mixer->GetFloat("Nope", v));
    LogCapture log;
    // The three refusals, a taken name, an unknown parent and an unknown group, log one error
    // each.
    EXPECT_FALSE(mixer->AddGroup("Music"));
    EXPECT_FALSE(mixer->AddGroup("Sfx", "NoParent"));
    EXPECT_FALSE(mixer->ExposeParameter("X", 0.f, "NoGroup"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // A group handle keeps its mixer alive.
    mixer.reset();
    EXPECT_EQ(music->audioMixer()->name(), "Main");
}

TEST_F(Audio, GeneratedClipLengthFollowsSamples) {
    // 0.25 s at 8000 samples a second gives 2000 samples.
    AudioClipPtr tone = AudioClip::Tone("Beep", 0.25f, 440.f, 0.5f, 8000);
    EXPECT_EQ(tone->samples(), 2000);
    EXPECT_NEAR(tone->length(), 0.25f, 1e-6f);
    float peak = 0.f;
    for (float x : tone->data()) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 0.5f, 1e-2f);
    LogCapture log;
    // A negative length becomes 0 with a warning, and a clip is still returned.
    EXPECT_FLOAT_EQ(AudioClip::Create("Bad", -1.f)->length(), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
