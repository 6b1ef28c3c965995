// The sound card: each frame, after the world's frame, the playing AudioSources are mixed on
// the main thread into a queue the SDL audio device plays from (no callback thread, no locks).
// Each source is heard from its own play position for the frame's real time, at its effective
// volume (source volume × listener volume × mixer groups, 0 when muted); one-shots on top.
//
// With no device (SDL_AUDIODRIVER=dummy, no sound card, a headless machine) Open logs why
// and every call stays a harmless no-op.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/SoundBank.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace render {

// One sound to mix: samples (channel 0 of an interleaved buffer of `stride` channels) from
// `position` seconds on.
struct MixVoice {
    const std::vector<float>* samples = nullptr;
    int rate = SoundBank::kRate;
    int stride = 1;
    double position = 0.0;
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
};

// The voices of the playing sources (same-frame borrows of the bank and clips).
void CollectVoices(const std::vector<engine::AudioSource*>& sources, const SoundBank& bank,
                   std::vector<MixVoice>& out);
// Adds the voices into `out` (mono at `outRate`), then clamps to -1..1.
void MixVoices(std::span<const MixVoice> voices, int outRate, std::span<float> out);

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output. False (logged) without one; the game goes on silent.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }

    // Mixes `seconds` of sound from the world's playing sources and queues it.
    void Update(engine::World& world, float seconds);

    const SoundBank& bank() const { return bank_; }
    int rate() const { return rate_; }
    int64_t samplesQueued() const { return queuedTotal_; }

private:
    SoundBank bank_;
    uint32_t device_ = 0;
    bool ownsAudio_ = false;
    int rate_ = SoundBank::kRate;
    double owed_ = 0.0;
    int64_t queuedTotal_ = 0;
    std::vector<MixVoice> voices_;
    std::vector<float> buffer_;
};

}  // namespace render
