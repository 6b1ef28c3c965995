// Mixing the playing audio sources into samples, on the main thread and without a sound card:
// the audio device feeds the card from it, and AudioCapture records a whole run off-line
// (tests listen to a scripted game this way; the headless runner can write it to a WAV file).
//
// Each source is heard from its own play position at its effective volume (source volume ×
// listener volume × mixer groups; nothing when muted or paused), one-shots on top; the sum is
// kept as it is up to ±0.8 and bent smoothly to stay within ±1 above that. A clip without samples
// is asked of the clip fallback (the game names its synthesised sounds by clip name), else it is
// silent.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class World;

// One sound to mix: samples (channel 0 of an interleaved buffer of `stride` channels) from
// `position` seconds on.
struct MixVoice {
    const std::vector<float>* samples = nullptr;
    int rate = 44100;
    int stride = 1;
    double position = 0.0;
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
};

// Samples for a clip that carries none (mono, at 44100 Hz), or null.
using ClipSamplesFallback = const std::vector<float>* (*)(const AudioClip& clip);
void SetClipSamplesFallback(ClipSamplesFallback fallback);

// Whether something will mix the sound as the game plays (an open sound card): the game then
// makes its generated clips up front, at start-up, rather than at each one's first play.
void SetAudioOutputPresent(bool present);
bool AudioOutputPresent();

// The voices of the playing sources (same-frame borrows of the clips' samples).
void CollectVoices(const std::vector<AudioSource*>& sources, std::vector<MixVoice>& out);
// Adds the voices into `out` (mono at `outRate`), then limits the sum to -1..1 (see above).
void MixVoices(std::span<const MixVoice> voices, int outRate, std::span<float> out);

// Records what the world's sources sound like, one chunk per frame (the frame's real time),
// taken after the frame has moved the sources on, exactly as the audio device hears them.
// A source started in frame F is heard from the first sample of F's chunk.
class AudioCapture {
public:
    explicit AudioCapture(World& world);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Starts recording from the next frame on (again from empty if already recording).
    void Start(int rate = 44100);
    void Stop();
    bool isRecording() const { return recording_; }

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Where the chunk of that frame (Time::frameCount during it) begins; -1 when that frame
    // was not recorded.
    int64_t SampleOfFrame(int64_t frame) const;

private:
    void CaptureFrame();

    World& world_;
    int hookId_ = 0;
    bool recording_ = false;
    int rate_ = 44100;
    double owed_ = 0.0;
    int64_t firstFrame_ = 0;
    std::vector<int64_t> frameStarts_;
    std::vector<float> samples_;
    std::vector<MixVoice> voices_;
};

// Writes mono samples as a 16-bit PCM WAV file. False with the reason when it cannot.
bool WriteWav(const std::string& path, std::span<const float> samples, int rate,
              std::string* error = nullptr);

}  // namespace engine
