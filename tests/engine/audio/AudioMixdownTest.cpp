// Mixing the playing sources without a sound card: volumes, play positions, one-shots, clips
// without samples, and the off-line capture of a run with its frame-exact onsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

float Peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0.f;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::abs(v[i]));
    return p;
}

// A constant level, so that what the mix holds can be read off exactly.
AudioClipPtr Level(const char* name, float value, float seconds) {
    return AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 44100.f), value));
}

const std::vector<float>* FallbackLevel(const AudioClip& clip) {
    static const std::vector<float> samples(44100, 0.125f);
    return clip.name() == "known" ? &samples : nullptr;
}

class Mixdown : public ::testing::Test {
protected:
    void TearDown() override {
        AudioListener::SetVolume(1.f);
        SetClipSamplesFallback(nullptr);
    }
    AudioSource* Source(AudioClipPtr clip) {
        GameObject* go = world.CreateGameObject(clip->name());
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    std::vector<float> Mix(int samples = 2048) {
        std::vector<MixVoice> voices;
        CollectVoices(world.Service<AudioSystem>().PlayingSources(), voices);
        std::vector<float> out(static_cast<std::size_t>(samples));
        MixVoices(voices, 44100, out);
        return out;
    }
    World world;
};

}  // namespace

TEST_F(Mixdown, SourcesAreHeardAtTheirVolumeAndSumOnTopOfEachOther) {
    AudioSource* a = Source(Level("a", 0.25f, 1.f));
    AudioSource* b = Source(Level("b", 0.125f, 1.f));
    a->Play();
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(Mix()[100], 0.25f);
    a->volume = 0.5f;
    b->Play();
    world.StepFrames(2);  // under way: a main clip still at 0 beside one-shots counts as idle
    EXPECT_FLOAT_EQ(Mix()[100], 0.125f + 0.125f);
    b->PlayOneShot(Level("shot", 0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mix()[100], 0.125f + 0.125f + 0.25f);
    b->volume = 4.f;  // volumes above 1 count as 1; a loud sum bends to stay below 1
    b->PlayOneShot(Level("shot", 0.9f, 0.5f), 1.f);
    const float loud = Mix()[100];  // 0.125 + 0.125 + 0.25 + 0.9 = 1.4
    EXPECT_LT(loud, 1.f);
    EXPECT_GT(loud, 0.99f);
    AudioSource* low = Source(Level("low", -1.f, 1.f));  // and a loud negative sum alike
    b->Stop();
    a->Stop();
    low->Play();
    world.StepFrames(2);
    low->PlayOneShot(Level("lower", -0.9f, 0.5f), 1.f);
    const float low2 = Mix()[100];  // -1.9
    EXPECT_GT(low2, -1.f);
    EXPECT_LT(low2, -loud);
}

TEST_F(Mixdown, SilentWhenStoppedMutedPausedOrListenerAtZero) {
    AudioSource* s = Source(Level("music", 0.25f, 2.f));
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

TEST_F(Mixdown, HeardFromThePlayPositionAndLoopsWrapRound) {
    // Half a second at 0.25, then half a second at 0.5.
    std::vector<float> steps(44100, 0.25f);
    std::fill(steps.begin() + 22050, steps.end(), 0.5f);
    AudioSource* s = Source(AudioClip::FromSamples("steps", steps));
    s->Play();
    world.StepFrames(1);
    s->SetTime(0.75f);
    EXPECT_FLOAT_EQ(Mix()[10], 0.5f);
    // 0.25 s later the clip has ended: the rest of the buffer is silent unless it loops.
    std::vector<float> tail = Mix(22050);
    EXPECT_FLOAT_EQ(tail[11025 - 10], 0.5f);
    EXPECT_EQ(tail[11025 + 10], 0.f);
    s->loop = true;
    tail = Mix(22050);
    EXPECT_FLOAT_EQ(tail[11025 + 10], 0.25f);
}

TEST_F(Mixdown, ClipsWithoutSamplesAreAskedOfTheFallback) {
    AudioSource* known = Source(AudioClip::Create("known", 1.f));
    AudioSource* unknown = Source(AudioClip::Create("unknown", 1.f));
    known->Play();
    unknown->Play();
    world.StepFrames(1);
    EXPECT_EQ(Peak(Mix()), 0.f);  // no fallback: nothing to hear, no crash
    SetClipSamplesFallback(&FallbackLevel);
    EXPECT_FLOAT_EQ(Mix()[100], 0.125f);
}

TEST_F(Mixdown, GeneratedClipsAreMadeOnFirstUseToTheirLength) {
    int made = 0;
    AudioClipPtr clip = AudioClip::Generated("gen", 0.5f, [&made] {
        ++made;
        return std::vector<float>(10, 0.5f);  // shorter than its length: padded with silence
    });
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(made, 0);
    AudioSource* s = Source(clip);
    s->Play();
    world.StepFrames(1);
    EXPECT_EQ(made, 0);  // playing is not mixing
    const std::vector<float> out = Mix(64);
    EXPECT_EQ(made, 1);
    EXPECT_FLOAT_EQ(out[5], 0.5f);
    EXPECT_EQ(out[20], 0.f);
    EXPECT_EQ(clip->data().size(), 22050u);
    EXPECT_EQ(made, 1);
}

TEST_F(Mixdown, CaptureHearsEachSoundFromTheFirstSampleOfItsFrame) {
    AudioCapture& capture = world.Service<AudioCapture>();
    AudioSource* s = Source(Level("beep", 0.25f, 0.1f));
    capture.Start();
    world.StepFrames(3);
    s->Play();
    const int64_t startFrame = Time::frameCount() + 1;
    // Played between frames: it belongs to the next frame, as if started in its Update.
    world.StepFrames(20);
    const std::vector<float>& out = capture.samples();
    ASSERT_EQ(out.size(), 23u * 735u);  // 1/60 s frames at 44100 Hz
    const int64_t at = capture.SampleOfFrame(startFrame);
    ASSERT_EQ(at, 3 * 735);
    EXPECT_EQ(Peak(out, 0, static_cast<std::size_t>(at)), 0.f);
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(at)], 0.25f);
    // 0.1 s long: 4410 samples, then silence.
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(at + 4409)], 0.25f);
    EXPECT_EQ(Peak(out, static_cast<std::size_t>(at + 4410 + 735)), 0.f);
    EXPECT_EQ(capture.SampleOfFrame(startFrame + 100), -1);

    const auto path = std::filesystem::temp_directory_path() / "lastwall-mixdown-test.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(path.string(), out, capture.rate(), &error)) << error;
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * out.size());
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
    std::filesystem::remove(path);
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", out, 44100, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}
