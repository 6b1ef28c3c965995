// The sound card: each frame, after the world's frame, the playing AudioSources are mixed on
// the main thread (engine/audio/AudioMixdown) into a queue the SDL audio device plays from (no
// callback thread, no locks). Each source is heard from its own play position for the frame's
// real time, at its effective volume (source volume × listener volume × mixer groups, 0 when
// muted); one-shots on top.
//
// With no device (SDL_AUDIODRIVER=dummy, no sound card, a headless machine) Open logs why
// and every call stays a harmless no-op.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixdown.h"

namespace engine {
class World;
}  // namespace engine

namespace render {

class AudioDevice {
public:
    static constexpr int kRate = 44100;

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
    // Drops what is queued (the game went to the background: nothing stale plays on return).
    void Flush();

    int rate() const { return rate_; }
    int64_t samplesQueued() const { return queuedTotal_; }

private:
    uint32_t device_ = 0;
    bool ownsAudio_ = false;
    int rate_ = kRate;
    double owed_ = 0.0;
    int64_t queuedTotal_ = 0;
    std::vector<engine::MixVoice> voices_;
    std::vector<float> buffer_;
};

}  // namespace render
