// Plays the game's sound effects on pooled players, looked up by Sounds in the scene's sound
// table. No rule of the game plays one yet; the table is configured all the same.
#pragma once

#include <vector>

#include "engine/routine/Routine.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundObject.h"
#include "toolkit/singleton/MonoSingleton.h"

class SoundManager : public MonoSingleton<SoundManager> {
    LW_COMPONENT(SoundManager)

    std::vector<SoundDefinition> allSounds;

    // A pooled player with the first definition of that type, placed at the manager and
    // playing (looping on request). It goes back to the pool once it stops playing: at the
    // clip's end, or when a looping one is stopped. Null, logged, when there is no manager,
    // no such sound, or no player in the pool.
    static SoundObject* PlaySound(Sounds type, bool loop = false);

    // The first definition of that type, or null.
    const SoundDefinition* Find(Sounds type) const;

private:
    static engine::Routine GiveBackWhenDone(engine::Ref<SoundObject> player);
};
