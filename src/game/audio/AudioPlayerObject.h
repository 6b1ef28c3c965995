// What the pooled sound and music players share: an audio source, the clip and mixer group it
// plays through, and a volume fade on an exposed mixer parameter. Whoever takes a player from
// the pool sets its clip, group, loop flag and position before playing it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class AudioMixerGroup;
}

class AudioPlayerObject : public PoolableObject {
public:
    // The source on this object; found (or added) at Awake when the template leaves it unset.
    engine::Ref<engine::AudioSource> source;
    // The mixer parameter the volume fade and SetVolume act on.
    std::string _paramName;

    engine::AudioClipPtr Clip() const;
    void SetClip(engine::AudioClipPtr clip);
    std::shared_ptr<engine::AudioMixerGroup> Mixer() const;
    void SetMixer(std::shared_ptr<engine::AudioMixerGroup> group);

    void Play();
    void PlayLoop();
    void Stop();

    // Remembers the parameter's present value, tweens it to `endValue` over `duration`, then
    // puts the remembered value back and stops the source (a Stop during the fade also puts
    // it back). Without a mixer, or with a parameter
    // the mixer does not expose, it logs a warning and stops at once.
    void StopWithVolumeDown(const std::string& paramName, float endValue, float duration);
    // Sets the remembered parameter on the source's mixer.
    void SetVolume(float value);

    void Awake() override;
    void CleanUp() override;

protected:
    AudioPlayerObject() = default;
    AudioPlayerObject(const AudioPlayerObject& other)
        : PoolableObject(other), source(other.source), _paramName(other._paramName) {}

private:
    engine::AudioSource* Source();
    void SetFadeValue(float value);
    void EndFade();
    void CancelFade();

    engine::TweenHandle fade_;
    // The group whose mixer the running fade writes to (it keeps the mixer alive), and the
    // value put back when the fade ends.
    std::shared_ptr<engine::AudioMixerGroup> fadeGroup_;
    float fadeRestoreValue_ = 0.f;
};
