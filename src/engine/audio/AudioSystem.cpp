/*
 * Keeps references to the enabled sources, which add and remove themselves, and advances them from
 * a LateFrame hook. Entries whose source is gone read as null and are passed over.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
    hookId_ =
        world_.AddPhaseHook(FramePhase::LateFrame, [this] { Tick(Time::unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    world_.RemovePhaseHook(hookId_);
}

void AudioSystem::Add(AudioSource* source) {
    // Removing first prevents duplicates: a source listed twice would advance twice per frame and
    // play at double speed.
    Remove(source);
    sources_.push_back(Ref<AudioSource>(source));
}

void AudioSystem::Remove(const AudioSource* source) {
    // Also sweeps out entries whose source no longer exists.
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s == source; });
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> out;
    for (const Ref<AudioSource>& s : sources_) {
        if (s && s->isPlaying()) out.push_back(s.get());
    }
    return out;
}

void AudioSystem::Tick(float seconds) {
    if (AudioListener::pause()) return;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (AudioSource* s = sources_[i].get()) s->Advance(seconds);
    }
}

}  // namespace engine
