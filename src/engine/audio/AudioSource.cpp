/*
 * Keeps the play state of one source: a main clip with its position, and one-shots that each have
 * their own. Play and PlayOneShot mark what they start as fresh, and the next Advance uses up that
 * mark instead of moving, so a sound begun in mid-frame is heard from its first sample. Enabling
 * registers the source with the world's AudioSystem, which then drives Advance.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) {
        LogWarning("AudioSource.Play: no clip on '" + name() + "'");
        return;
    }
    playing_ = true;
    paused_ = false;
    fresh_ = true;
    time_ = 0.f;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    fresh_ = false;
    time_ = 0.f;
    oneShots_.clear();
}

// Keeps the position for UnPause. Only a playing main clip can be paused; with one-shots alone
// this does nothing.
void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarning("AudioSource.PlayOneShot: no clip given on '" + name() + "'");
        return;
    }
    oneShots_.push_back(OneShot{oneShot, std::max(volumeScale, 0.f), 0.f, true});
}

void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->length() : 0.f;
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.f, length) : 0.f;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.f;
    float gain = std::clamp(volume, 0.f, 1.f) * AudioListener::volume();
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
    return gain;
}

void AudioSource::Advance(float seconds) {
    const float step = seconds * std::clamp(pitch, 0.f, 3.f);
    if (playing_) {
        if (fresh_) {
            fresh_ = false;
        } else if (!clip) {
            // The clip was taken away during play. Stop also empties the one-shots, so the loop
            // below finds none.
            Stop();
        } else {
            const float length = clip->length();
            time_ += step;
            if (time_ >= length) {
                if (loop && length > 0.f) {
                    // Keeps the overshoot so the loop stays in time: with length 2, position 1.9
                    // and step 0.25 it goes to 0.15. A step longer than the clip wraps correctly
                    // too.
                    time_ = std::fmod(time_, length);
                } else {
                    playing_ = false;  // ran out: back to the start, like Stop
                    time_ = 0.f;
                }
            }
        }
    }
    for (OneShot& s : oneShots_) {
        if (s.fresh) {
            s.fresh = false;
        } else {
            s.time += step;
        }
    }
    // A one-shot of zero length goes at its first Advance, since time 0 already reaches its end.
    std::erase_if(oneShots_,
                  [](const OneShot& s) { return !s.fresh && s.time >= s.clip->length(); });
}

void AudioSource::OnEnable() {
    gameObject()->world()->Service<AudioSystem>().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = gameObject()->world()->FindService<AudioSystem>())
        system->Remove(this);
}

}  // namespace engine
