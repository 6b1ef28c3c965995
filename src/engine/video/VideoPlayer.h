// Our stand-in for a video player: it "plays" a clip of a given length, advancing its time with
// the frames, and reports isPlaying the way a real player would (false until the first frame
// after Play, true while the clip runs, false once it has ended). A title animation component
// reads its time to draw the clip; no video file is involved.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/World.h"

namespace engine {

class VideoPlayer : public Component {
    LW_COMPONENT(VideoPlayer)

    std::string clipName = "Logo";
    float length = 2.f;  // seconds
    bool playOnAwake = true;
    bool isLooping = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_ && started_; }
    bool isPrepared() const { return true; }
    float time() const { return time_; }
    // 0..1 through the clip.
    float normalizedTime() const { return length > 0.f ? time_ / length : 1.f; }

    Event<> loopPointReached;

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    bool started_ = false;  // a frame has passed since Play
    float time_ = 0.f;
};

}  // namespace engine
