/*
 * Pushes mono float samples into an SDL output queue from whichever thread calls it. Open starts
 * the audio subsystem and then the device; Update turns elapsed time into a sample count, keeps
 * the queue between a low and a high mark, and appends the new mix. The nonzero device id serves
 * as the open flag, so Update does nothing before a successful Open or after Close.
 */
#include "render/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace render {
namespace {

constexpr double kMinLatency = 0.05;  // seconds kept queued ahead of the card
constexpr double kMaxLatency = 0.3;   // beyond this (a long stall) the queue restarts

}  // namespace

AudioDevice::AudioDevice() = default;
AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log(std::string("Sound: no audio (") + SDL_GetError() + "); playing silent");
        return false;
    }
    // Set before the device is tried, so the Close on the failure path below also shuts the
    // subsystem down again.
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    // The final 0 allows no format changes: SDL converts for the hardware, so the mixer can count
    // on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log(std::string("Sound: no audio device (") + SDL_GetError() + "); playing silent");
        Close();
        return false;
    }
    rate_ = have.freq;
    // SDL opens devices paused; nothing plays until this call.
    SDL_PauseAudioDevice(device_, 0);
    engine::SetAudioOutputPresent(true);
    return true;
}

void AudioDevice::Close() {
    if (device_) engine::SetAudioOutputPresent(false);
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
}

void AudioDevice::Flush() {
    if (device_) SDL_ClearQueuedAudio(device_);
    owed_ = 0.0;
}

void AudioDevice::Update(engine::World& world, float seconds) {
    if (!device_) return;
    // Whole samples are mixed now and the fraction is carried over: at 44100 Hz a 1/144 s frame is
    // 306.25 samples, so 306 go out and 0.25 waits.
    owed_ += std::clamp(static_cast<double>(seconds), 0.0, kMaxLatency) * rate_;
    const auto n = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(n);

    const auto queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float);
    if (queued > kMaxLatency * rate_) SDL_ClearQueuedAudio(device_);
    const double now = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float);
    // At 44100 Hz the low mark is 2205 samples, so 1000 queued get 1205 zeros. A queue just
    // cleared above gets the full pad.
    if (now < kMinLatency * rate_) {
        // Running dry (start-up, a stall): pad with silence so the mix below plays smoothly.
        buffer_.assign(static_cast<std::size_t>(kMinLatency * rate_ - now), 0.f);
        SDL_QueueAudio(device_, buffer_.data(),
                       static_cast<Uint32>(buffer_.size() * sizeof(float)));
    }
    if (n == 0) return;
    std::vector<engine::AudioSource*> playing;
    if (auto* system = world.FindService<engine::AudioSystem>()) playing = system->PlayingSources();
    engine::CollectVoices(playing, voices_);
    buffer_.resize(n);
    engine::MixVoices(voices_, rate_, buffer_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(n * sizeof(float)));
    queuedTotal_ += static_cast<int64_t>(n);
}

}  // namespace render
