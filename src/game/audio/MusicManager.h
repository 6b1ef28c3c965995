// Plays the music of the present session state: each frame it notices a change of
// GameManager::CurrentState() and keeps, stops or starts music by the states each entry of
// allMusics lists. A music shared by two states plays on across the change.
#pragma once

#include <string_view>
#include <vector>

#include "game/audio/MusicData.h"
#include "game/session/GameStates.h"
#include "toolkit/singleton/MonoSingleton.h"

class MusicManager : public MonoSingleton<MusicManager> {
    LW_COMPONENT(MusicManager)

    static constexpr std::string_view MusicKey = "ISMUSICON";

    std::vector<MusicData> allMusics;
    // Kept in step with the preference by ActivateMusic / DeactivateMusic.
    bool isMusicOn = false;
    // The session state last seen.
    GameStates currentState = GameStates::LoadingLevel;

    // The music now playing, or null.
    MusicData* activeMusic();

    // The "ISMUSICON" preference, default true.
    static bool IsMusicOn();
    // Store the switch and start the present state's music / stop the playing music.
    static void ActivateMusic();
    static void DeactivateMusic();
    // Stops the playing music and forgets it.
    static void StopMusic();

    // Starts the first entry of that type (nothing while music is off).
    void StartMusic(Musics type, bool loop);
    // Keeps the playing music if it belongs to currentState; otherwise stops it and starts the
    // first entry listing the present state.
    void CheckMusic();

    void Start() override;
    void Update() override;

private:
    int activeIndex_ = -1;
};
