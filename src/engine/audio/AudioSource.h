// Plays a clip: volume, pitch, loop, mute, play-on-awake and the mixer group it goes through.
// There is no device in headless runs; the source keeps its state and play position, which
// advances at the end of each frame by the frame's real (unscaled) time times the pitch, the
// way sound keeps going while the game is paused by time scale. An audio device reads the
// playing sources from the AudioSystem.
//
// Timing: Play at any point of a frame starts at position 0, and the position first moves in
// the next frame. A clip that is not looping stops when the position reaches its length.
// Disabling the source (or its object) stops it; enabling it plays again if playOnAwake.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
    LW_COMPONENT(AudioSource)

    AudioClipPtr clip;
    float volume = 1.f;  // 0..1
    // Playback speed, 0..3 (playing backwards is not modelled).
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Starts the clip from the beginning (a warning and nothing else without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, without touching the main clip.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);

    // The main clip is playing (not paused), or a one-shot is.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    // Play position of the main clip, seconds.
    float time() const { return time_; }
    // Moves the play position (clamped to the clip).
    void SetTime(float seconds);

    struct OneShot {
        AudioClipPtr clip;
        float volumeScale;
        float time;
        bool fresh;  // started this frame
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // What a mixer would hear from the main clip: volume × the listener volume × the gain of
    // the group chain; 0 when muted.
    float EffectiveVolume() const;

    // One frame of `seconds` real time (the audio system calls it).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    bool fresh_ = false;
    float time_ = 0.f;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
