/*
 * Plays a clip through an audio source and can fade it out by tweening a mixer parameter. The
 * setters and play calls go through Source(), which logs an error when there is no source; the
 * getters just return null. A set fadeGroup_ marks a running fade, and both EndFade and CancelFade
 * write the remembered value back and clear it. The parameter belongs to the mixer and not to this
 * source, so a fade affects whatever else it controls.
 */
#include "game/audio/AudioPlayerObject.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

void AudioPlayerObject::Awake() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    // A pooled player plays when told to, never because it was handed out.
    source->playOnAwake = false;
}

// May return null, so callers test the result; the error is logged here once for all of them.
engine::AudioSource* AudioPlayerObject::Source() {
    engine::AudioSource* s = source.get();
    if (!s) engine::LogError("'" + name() + "' has no audio source to play through");
    return s;
}

engine::AudioClipPtr AudioPlayerObject::Clip() const {
    return source ? source->clip : nullptr;
}

void AudioPlayerObject::SetClip(engine::AudioClipPtr clip) {
    if (engine::AudioSource* s = Source()) s->clip = std::move(clip);
}

std::shared_ptr<engine::AudioMixerGroup> AudioPlayerObject::Mixer() const {
    return source ? source->outputAudioMixerGroup : nullptr;
}

void AudioPlayerObject::SetMixer(std::shared_ptr<engine::AudioMixerGroup> group) {
    if (engine::AudioSource* s = Source()) s->outputAudioMixerGroup = std::move(group);
}

// Leaves the loop flag as it is, so after PlayLoop a plain Play still loops until CleanUp clears
// it.
void AudioPlayerObject::Play() {
    if (engine::AudioSource* s = Source()) s->Play();
}

void AudioPlayerObject::PlayLoop() {
    if (engine::AudioSource* s = Source()) {
        s->loop = true;
        s->Play();
    }
}

void AudioPlayerObject::Stop() {
    CancelFade();
    if (engine::AudioSource* s = Source()) s->Stop();
}

void AudioPlayerObject::StopWithVolumeDown(const std::string& paramName, float endValue,
                                           float duration) {
    _paramName = paramName;
    std::shared_ptr<engine::AudioMixerGroup> group = Mixer();
    engine::AudioMixer* mixer = group ? group->audioMixer() : nullptr;
    float start = 0.f;
    if (!mixer || !mixer->GetFloat(paramName, start)) {
        engine::LogWarning("StopWithVolumeDown: '" + name() + "' has no mixer parameter '" +
                           paramName + "'; stopped at once");
        Stop();
        return;
    }
    CancelFade();
    fadeGroup_ = group;
    fadeRestoreValue_ = start;
    // The callbacks look the player up through this Ref at each step and do nothing once it no
    // longer resolves.
    engine::Ref<AudioPlayerObject> self(this);
    fade_ = engine::Tween::Value(
                start, endValue,
                [self](float v) {
                    if (AudioPlayerObject* p = self.get()) p->SetFadeValue(v);
                },
                duration)
                .SetTarget(this)
                .OnComplete([self] {
                    if (AudioPlayerObject* p = self.get()) p->EndFade();
                });
}

void AudioPlayerObject::SetFadeValue(float value) {
    if (fadeGroup_) fadeGroup_->audioMixer()->SetFloat(_paramName, value);
}

void AudioPlayerObject::EndFade() {
    // Must come before the reset, because SetFadeValue writes only while fadeGroup_ is set.
    SetFadeValue(fadeRestoreValue_);
    fadeGroup_.reset();
    // Stops the source directly. Stop() would go through CancelFade and kill the tween that is
    // just completing.
    if (source) source->Stop();
}

// Acts on _paramName, so that has to be set first, directly or by an earlier StopWithVolumeDown.
void AudioPlayerObject::SetVolume(float value) {
    std::shared_ptr<engine::AudioMixerGroup> group = Mixer();
    engine::AudioMixer* mixer = group ? group->audioMixer() : nullptr;
    if (!mixer || !mixer->SetFloat(_paramName, value)) {
        engine::LogWarning("SetVolume: '" + name() + "' has no mixer parameter '" + _paramName +
                           "'");
    }
}

void AudioPlayerObject::CancelFade() {
    // A fade cut short still puts the parameter back, or the group would stay faded out.
    fade_.Kill();
    // With no fade running this is skipped, so repeated calls do not write to the mixer.
    if (fadeGroup_) {
        SetFadeValue(fadeRestoreValue_);
        fadeGroup_.reset();
    }
}

void AudioPlayerObject::CleanUp() {
    CancelFade();
    if (source) source->loop = false;
}
