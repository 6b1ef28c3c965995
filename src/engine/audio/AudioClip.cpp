/*
 * Makes audio clips from a bare length, from ready samples, or from a generator function that runs
 * only when the samples are first asked for. The factories replace unusable numbers and return a
 * shared clip; Tone computes a sine wave and hands it to FromSamples. A stored generator marks a
 * clip whose samples are still to be made: data() uses it up, while samples() answers from the
 * length without running it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClipPtr AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.f) {
        LogWarning("AudioClip '" + name + "': length must be 0 or more seconds; using 0");
        lengthSeconds = 0.f;
    }
    clip->name_ = std::move(name);
    clip->length_ = lengthSeconds;
    return clip;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                    int channels) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    if (frequency <= 0 || channels <= 0) {
        LogWarning("AudioClip '" + name +
                   "': frequency and channels must be positive; using 44100 Hz mono");
        frequency = 44100;
        channels = 1;
    }
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    clip->data_ = std::move(samples);
    // The integer division drops an incomplete last frame: 88201 stereo values make 44100 frames,
    // which is 1 second at 44100 Hz.
    clip->length_ = static_cast<float>(clip->data_.size() / static_cast<std::size_t>(channels)) /
                    static_cast<float>(frequency);
    return clip;
}

AudioClipPtr AudioClip::Generated(std::string name, float lengthSeconds,
                                  std::function<std::vector<float>()> generate, int frequency) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.f) {
        LogWarning("AudioClip '" + name + "': length must be 0 or more seconds; using 0");
        lengthSeconds = 0.f;
    }
    clip->name_ = std::move(name);
    // A rate of 0 or less is replaced without a message, unlike a bad length.
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->length_ = lengthSeconds;
    clip->generate_ = std::move(generate);
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    if (generate_) {
        // Taken out of the member before it runs, so the generator runs at most once and its
        // captures are released when this block ends.
        auto generate = std::move(generate_);
        generate_ = nullptr;
        data_ = generate();
        // Pads with silence or cuts, so the size agrees with what samples() reported before: 0.5
        // seconds at 44100 Hz gives 22050.
        data_.resize(
            static_cast<std::size_t>(std::lround(length_ * static_cast<float>(frequency_))), 0.f);
    }
    return data_;
}

AudioClipPtr AudioClip::Tone(std::string name, float lengthSeconds, float hertz, float amplitude,
                             int frequency) {
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.f) lengthSeconds = 0.f;
    if (frequency <= 0) frequency = 44100;
    const auto count = static_cast<std::size_t>(std::lround(lengthSeconds * frequency));
    std::vector<float> data(count);
    const float a = std::clamp(amplitude, 0.f, 1.f);
    for (std::size_t i = 0; i < count; ++i) {
        // Value i lies at i / frequency seconds; 441 Hz at a rate of 44100 repeats every 100
        // values.
        data[i] = a * std::sin(6.28318530718f * hertz * static_cast<float>(i) /
                               static_cast<float>(frequency));
    }
    return FromSamples(std::move(name), std::move(data), frequency, 1);
}

int AudioClip::samples() const {
    if (generate_) return static_cast<int>(std::lround(length_ * static_cast<float>(frequency_)));
    // Counts per channel, so 1000 stereo values are 500 samples.
    if (!data_.empty()) return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    // A clip with a length but no data still reports the count that length stands for.
    return static_cast<int>(std::lround(length_ * static_cast<float>(frequency_)));
}

}  // namespace engine
