// The world's audio service: it knows the enabled audio sources and, at the end of every frame
// (LateFrame phase), moves their play positions on by the frame's real time. Tests and an audio
// device ask it what is playing.
#pragma once

#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class AudioSource;
class World;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Add(AudioSource* source);
    void Remove(const AudioSource* source);

    // Enabled sources that are playing now (a same-frame borrow).
    std::vector<AudioSource*> PlayingSources() const;

    // Advances every enabled source by `seconds` unless the listener is paused.
    void Tick(float seconds);

private:
    World& world_;
    std::vector<Ref<AudioSource>> sources_;
    int hookId_ = 0;
};

}  // namespace engine
