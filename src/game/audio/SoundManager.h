// Plays the game's sound effects on pooled players, looked up by Sounds in the scene's sound
// table. Every button click plays ButtonClick; the game's events play the rest (turret shots,
// zombies hit and killed, the pile, paying, the wall, the strike).
//
// Rapid sounds are kept in bounds: one kind starts at most once in kRepeatFrames frames (an ask
// sooner is the sound just started), and once a kind has its definition's maxOverlap players
// sounding, a new one restarts the oldest of them instead of taking another player.
//
// The settings menu's sound switch is the listener's volume: with sound off every player is
// silent, and one that still plays when sound comes back on is heard again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundObject.h"
#include "toolkit/singleton/MonoSingleton.h"

class SoundManager : public MonoSingleton<SoundManager> {
    LW_COMPONENT(SoundManager)

    std::vector<SoundDefinition> allSounds;

    // Frames (50 ms at 60 a second) within which a second start of one kind is the first.
    static constexpr int kRepeatFrames = 3;

    // A pooled player with the first definition of that type, placed at the manager and
    // playing (looping on request). It goes back to the pool once it stops playing: at the
    // clip's end, or when a looping one is stopped. Within the limits above the player given
    // may be one already sounding, restarted. Null when there is no manager; null and logged
    // when there is no such sound or no player in the pool.
    static SoundObject* PlaySound(Sounds type, bool loop = false);

    // The first definition of that type, or null.
    const SoundDefinition* Find(Sounds type) const;
    // Players of that sound playing now.
    int PlayingCount(Sounds type) const;

    void Awake() override;

private:
    struct Voice {
        engine::Ref<SoundObject> player;
        Sounds type;
        int64_t startFrame;
        bool loop;
    };

    SoundObject* Play(const SoundDefinition& def, bool loop);
    void Prune();
    static engine::Routine GiveBackWhenDone(engine::Ref<SoundObject> player);

    std::vector<Voice> voices_;  // the players this manager started, oldest first
    engine::Subscription anyClick_;
};
