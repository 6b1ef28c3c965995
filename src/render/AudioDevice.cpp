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

MixVoice VoiceFor(const engine::AudioClip& clip, const SoundBank& bank, double position, float gain, float pitch,
                  bool loop) {
    MixVoice v;
    if (clip.hasSamples()) {
        v.samples = &clip.data();
        v.rate = clip.frequency();
        v.stride = std::max(clip.channels(), 1);
    } else {
        const SoundKind kind = KindForClipName(clip.name());
        v.samples = &bank.Samples(kind);
    }
    v.position = position;
    v.gain = gain;
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

}  // namespace

void CollectVoices(const std::vector<engine::AudioSource*>& sources, const SoundBank& bank,
                   std::vector<MixVoice>& out) {
    out.clear();
    for (const engine::AudioSource* s : sources) {
        if (!s || s->isPaused()) continue;
        const float gain = s->EffectiveVolume();
        const float pitch = std::clamp(s->pitch, 0.f, 3.f);
        if (gain <= 0.f || pitch <= 0.f) continue;
        // The source does not say whether its main clip or only its one-shots play; a main
        // clip at position 0 next to one-shots is taken as not playing.
        const bool mainPlaying = s->clip && s->isPlaying() && (s->oneShots().empty() || s->time() > 0.f || s->loop);
        if (mainPlaying) out.push_back(VoiceFor(*s->clip, bank, s->time(), gain, pitch, s->loop));
        for (const engine::AudioSource::OneShot& o : s->oneShots()) {
            if (o.clip) out.push_back(VoiceFor(*o.clip, bank, o.time, gain * o.volumeScale, pitch, false));
        }
    }
}

void MixVoices(std::span<const MixVoice> voices, int outRate, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    for (const MixVoice& v : voices) {
        if (!v.samples || v.samples->empty() || v.gain <= 0.f) continue;
        const auto frames = static_cast<int64_t>(v.samples->size()) / v.stride;
        const double step = static_cast<double>(v.rate) / outRate * v.pitch;
        double pos = v.position * v.rate;
        if (v.loop) pos = std::fmod(pos, static_cast<double>(frames));
        for (float& o : out) {
            auto i = static_cast<int64_t>(pos);
            if (i >= frames) {
                if (!v.loop) break;
                pos -= static_cast<double>(frames);
                i = static_cast<int64_t>(pos);
            }
            o += v.gain * (*v.samples)[static_cast<std::size_t>(i * v.stride)];
            pos += step;
        }
    }
    for (float& o : out) o = std::clamp(o, -1.f, 1.f);
}

AudioDevice::AudioDevice() = default;
AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log(std::string("Sound: no audio (") + SDL_GetError() + "); playing silent");
        return false;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = SoundBank::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log(std::string("Sound: no audio device (") + SDL_GetError() + "); playing silent");
        Close();
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
}

void AudioDevice::Update(engine::World& world, float seconds) {
    if (!device_) return;
    owed_ += std::clamp(static_cast<double>(seconds), 0.0, kMaxLatency) * rate_;
    const auto n = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(n);

    const auto queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float);
    if (queued > kMaxLatency * rate_) SDL_ClearQueuedAudio(device_);
    const double now = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float);
    if (now < kMinLatency * rate_) {
        // Running dry (start-up, a stall): pad with silence so the mix below plays smoothly.
        buffer_.assign(static_cast<std::size_t>(kMinLatency * rate_ - now), 0.f);
        SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
    }
    if (n == 0) return;
    std::vector<engine::AudioSource*> playing;
    if (auto* system = world.FindService<engine::AudioSystem>()) playing = system->PlayingSources();
    CollectVoices(playing, bank_, voices_);
    buffer_.resize(n);
    MixVoices(voices_, rate_, buffer_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(n * sizeof(float)));
    queuedTotal_ += static_cast<int64_t>(n);
}

}  // namespace render
