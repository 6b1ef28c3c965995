/*
 * Turns playing sources into mono samples. CollectVoices flattens each source's main clip and
 * one-shots into voices, and MixVoices sums them and bends loud peaks. AudioCapture runs that pair
 * once per frame from a Render phase hook and appends the result to one growing buffer, which
 * WriteWav can store. Voices only borrow their sample vectors, so they must be mixed before the
 * clips can go away.
 */
#include "engine/audio/AudioMixdown.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

ClipSamplesFallback g_fallback = nullptr;
bool g_outputPresent = false;

// Fills `v` and gives true only when there is something to hear. On false `v` may be half written,
// so the caller must not use it. Asking a generated clip for its data can run the synthesis here.
bool VoiceFor(const AudioClip& clip, double position, float gain, float pitch, bool loop,
              MixVoice& v) {
    if (clip.hasSamples()) {
        v.samples = &clip.data();
        v.rate = clip.frequency();
        v.stride = std::max(clip.channels(), 1);
    } else {
        v.samples = g_fallback ? g_fallback(clip) : nullptr;
        v.rate = 44100;
        v.stride = 1;
    }
    if (!v.samples || v.samples->empty()) return false;
    v.position = position;
    v.gain = gain;
    v.pitch = pitch;
    v.loop = loop;
    return true;
}

// Writes the low byte first whatever the machine's own byte order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void SetAudioOutputPresent(bool present) {
    g_outputPresent = present;
}
bool AudioOutputPresent() {
    return g_outputPresent;
}

void SetClipSamplesFallback(ClipSamplesFallback fallback) {
    g_fallback = fallback;
}

void CollectVoices(const std::vector<AudioSource*>& sources, std::vector<MixVoice>& out) {
    out.clear();
    for (const AudioSource* s : sources) {
        // Pausing a source silences its one-shots here as well as its main clip.
        if (!s || s->isPaused()) continue;
        const float gain = s->EffectiveVolume();
        // The same range as in AudioSource::Advance, so the speed heard matches the speed at which
        // the position moves.
        const float pitch = std::clamp(s->pitch, 0.f, 3.f);
        if (gain <= 0.f || pitch <= 0.f) continue;
        // The source does not say whether its main clip or only its one-shots play; a main
        // clip at position 0 next to one-shots is taken as not playing.
        const bool mainPlaying =
            s->clip && s->isPlaying() && (s->oneShots().empty() || s->time() > 0.f || s->loop);
        // One `v` serves the main clip and the one-shots, because a successful VoiceFor sets every
        // field anew.
        MixVoice v;
        if (mainPlaying && VoiceFor(*s->clip, s->time(), gain, pitch, s->loop, v)) out.push_back(v);
        for (const AudioSource::OneShot& o : s->oneShots()) {
            if (o.clip && VoiceFor(*o.clip, o.time, gain * o.volumeScale, pitch, false, v))
                out.push_back(v);
        }
    }
}

void MixVoices(std::span<const MixVoice> voices, int outRate, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.f);
    for (const MixVoice& v : voices) {
        if (!v.samples || v.samples->empty() || v.gain <= 0.f) continue;
        const auto frames = static_cast<int64_t>(v.samples->size()) / v.stride;
        if (frames <= 0) continue;
        // Clip frames to move per output sample: a 22050 Hz clip at pitch 1 into 44100 Hz gives
        // 0.5, so each frame is used twice. The fraction is dropped when picking a frame, with no
        // blending between neighbours.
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
            // `i` counts frames, so the stride turns it into the index of that frame's channel 0;
            // other channels are not mixed.
            o += v.gain * (*v.samples)[static_cast<std::size_t>(i * v.stride)];
            pos += step;
        }
    }
    // Up to 0.8 the sum is kept as it is; above, it bends smoothly towards 1 instead of being
    // cut off, so a crowd of sounds at once is loud, not crackling.
    constexpr float kKnee = 0.8f;
    // The curve meets the straight part at 0.8 and keeps the sign. A sum of 1.2 is 2 knee widths
    // over, so it becomes 0.8 + 0.2 * tanh(2), about 0.993.
    for (float& o : out) {
        const float a = std::abs(o);
        if (a > kKnee)
            o = std::copysign(kKnee + (1.f - kKnee) * std::tanh((a - kKnee) / (1.f - kKnee)), o);
    }
}

AudioCapture::AudioCapture(World& world) : world_(world) {
    // The hook holds `this`, so the destructor must remove it, and the world must outlive the
    // capture.
    hookId_ = world_.AddPhaseHook(FramePhase::Render, [this] { CaptureFrame(); });
}

AudioCapture::~AudioCapture() {
    world_.RemovePhaseHook(hookId_);
}

void AudioCapture::Start(int rate) {
    rate_ = rate > 0 ? rate : 44100;
    recording_ = true;
    owed_ = 0.0;
    firstFrame_ = Time::frameCount() + 1;
    frameStarts_.clear();
    samples_.clear();
}

void AudioCapture::Stop() {
    recording_ = false;
}

int64_t AudioCapture::SampleOfFrame(int64_t frame) const {
    const int64_t i = frame - firstFrame_;
    if (i < 0 || i >= static_cast<int64_t>(frameStarts_.size())) return -1;
    return frameStarts_[static_cast<std::size_t>(i)];
}

void AudioCapture::CaptureFrame() {
    if (!recording_) return;
    // A frame that is not the next one (a start in the middle of a frame) begins the record.
    const int64_t expected = firstFrame_ + static_cast<int64_t>(frameStarts_.size());
    if (Time::frameCount() != expected) {
        // SampleOfFrame finds a chunk by its distance from firstFrame_, so once chunks exist a
        // frame out of sequence is not appended.
        if (!frameStarts_.empty()) return;
        firstFrame_ = Time::frameCount();
    }
    // The part of a sample left over is carried to the next frame, so rounding does not add up to
    // drift. At 44100 Hz a frame of 1/64 s owes 689.0625 samples: 689 are made now, and every 16th
    // such frame makes 690.
    owed_ += static_cast<double>(Time::unscaledDeltaTime()) * rate_;
    const auto n = static_cast<std::size_t>(owed_);
    owed_ -= static_cast<double>(n);
    // Noted before the early return, so a frame too short for a single sample still has its entry
    // and later frames keep their index.
    frameStarts_.push_back(static_cast<int64_t>(samples_.size()));
    if (n == 0) return;
    std::vector<AudioSource*> playing;
    if (AudioSystem* system = world_.FindService<AudioSystem>()) playing = system->PlayingSources();
    CollectVoices(playing, voices_);
    const std::size_t at = samples_.size();
    // Resize first, then take the pointer: growing the vector can move its storage.
    samples_.resize(at + n);
    MixVoices(voices_, rate_, std::span<float>(samples_.data() + at, n));
}

bool WriteWav(const std::string& path, std::span<const float> samples, int rate,
              std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus the
    // data, so 100 samples give 236.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);  // the format chunk's size
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes first because a louder sample would not fit in 16 bits; 1 becomes 32767
        // and -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        PutLe(out, static_cast<uint16_t>(v), 2);
    }
    // Closing flushes what is still buffered, so a late write failure such as a full disk shows in
    // the check below.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
