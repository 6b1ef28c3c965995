// A sound as data: a name, a length and, when generated or loaded, its samples (interleaved
// floats in -1..1). Clips are shared, unchanging assets: sources and sound tables hold them
// through AudioClipPtr, and a mixer (the audio device, an off-line capture) reads the samples.
// A generated clip makes its samples the first time someone asks for them, so a run that
// mixes nothing (headless, tests) never pays for synthesis.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // A clip of that length with no samples (headless runs and tests need only the timing).
    // A negative or non-finite length is taken as 0, with a logged warning.
    static AudioClipPtr Create(std::string name, float lengthSeconds);
    // A clip from samples; the length follows from their count.
    static AudioClipPtr FromSamples(std::string name, std::vector<float> samples,
                                    int frequency = 44100, int channels = 1);
    // A mono clip of that length whose samples `generate` makes on first use (padded with
    // silence or cut to the length). A negative or non-finite length is taken as 0.
    static AudioClipPtr Generated(std::string name, float lengthSeconds,
                                  std::function<std::vector<float>()> generate,
                                  int frequency = 44100);
    // A sine tone (mono), for placeholder sounds.
    static AudioClipPtr Tone(std::string name, float lengthSeconds, float hertz,
                             float amplitude = 0.5f, int frequency = 44100);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames per channel.
    int samples() const;
    // Whether the clip carries samples (loaded, or generated on demand).
    bool hasSamples() const { return !data_.empty() || generate_ != nullptr; }
    // The samples; a generated clip makes them now if it has not yet (main thread only).
    const std::vector<float>& data() const;

private:
    AudioClip() = default;

    std::string name_;
    float length_ = 0.f;
    int frequency_ = 44100;
    int channels_ = 1;
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> generate_;
};

}  // namespace engine
