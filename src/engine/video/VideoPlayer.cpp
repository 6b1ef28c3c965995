/*
 * Runs a clip clock on unscaled frame time: Play rewinds and arms it, the next Update only marks
 * the clip started, and later ones add time until the end, where it wraps or halts.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    playing_ = true;
    started_ = false;
    time_ = 0.f;
}

void VideoPlayer::Stop() {
    playing_ = false;
    started_ = false;
    time_ = 0.f;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    if (!started_) {
        started_ = true;  // a real player shows its first frame one frame after Play
        return;
    }
    time_ += Time::unscaledDeltaTime();
    if (time_ >= length) {
        if (isLooping) {
            // Subtracting keeps the overshoot: with length 2, a time of 2.03 wraps to 0.03.
            time_ -= length;
            loopPointReached.Invoke();
        } else {
            time_ = length;
            playing_ = false;
            started_ = false;
            loopPointReached.Invoke();
        }
    }
}

}  // namespace engine
