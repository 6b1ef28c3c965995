#include "game/audio/MusicManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/session/GameManager.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/save/KorvelPrefs.h"

namespace {
bool Lists(const MusicData& music, GameStates state) {
    return std::find(music.gameState.begin(), music.gameState.end(), state) !=
           music.gameState.end();
}
}  // namespace

MusicData* MusicManager::activeMusic() {
    if (activeIndex_ < 0 || activeIndex_ >= static_cast<int>(allMusics.size())) return nullptr;
    return &allMusics[static_cast<std::size_t>(activeIndex_)];
}

bool MusicManager::IsMusicOn() {
    return KorvelPrefs::GetBool(MusicKey, true);
}

void MusicManager::Start() {
    // The field's own default is off; IsMusicOn() (default on) decides whether music starts.
    isMusicOn = KorvelPrefs::GetBool(MusicKey, false);
    currentState = GameStates::LoadingLevel;
}

void MusicManager::Update() {
    const GameStates now = GameManager::CurrentState();
    if (now == currentState) return;
    currentState = now;
    CheckMusic();
}

void MusicManager::CheckMusic() {
    if (MusicData* playing = activeMusic(); playing && Lists(*playing, currentState)) return;
    StopMusic();
    const GameStates now = GameManager::CurrentState();
    for (const MusicData& music : allMusics) {
        if (!Lists(music, now)) continue;
        // One music at a time: a later entry for the same state would leave this one playing
        // with nobody to stop it.
        StartMusic(music.Type, true);
        return;
    }
}

void MusicManager::StartMusic(Musics type, bool loop) {
    if (!IsMusicOn()) return;
    auto it = std::find_if(allMusics.begin(), allMusics.end(),
                           [type](const MusicData& m) { return m.Type == type; });
    if (it == allMusics.end()) {
        engine::LogWarning(std::string("MusicManager: no music of type ") + ToString(type));
        return;
    }
    if (!it->Clip) {
        engine::LogWarning(std::string("MusicManager: the music ") + ToString(type) +
                           " has no clip");
        return;
    }
    MusicObject* player = ObjectPooler::GetPooledObject<MusicObject>();
    if (!player || !player->source) {
        if (player) player->Deactivate();
        return;
    }
    player->SetClip(it->Clip);
    player->SetMixer(it->Mixer);
    player->transform()->SetPosition(transform()->position());
    player->source->loop = loop;
    player->Play();
    it->MusicObject = player;
    activeIndex_ = static_cast<int>(it - allMusics.begin());
}

void MusicManager::StopMusic() {
    if (!HasInstance()) return;
    MusicManager* manager = Instance();
    MusicData* playing = manager->activeMusic();
    if (!playing) return;
    if (MusicObject* player = playing->MusicObject.get()) {
        player->Stop();
        // Given back at once: a player left out until the next scene load would make every
        // switch of the music button take one more from the pool.
        if (player->IsActive()) player->Deactivate();
    }
    playing->MusicObject.Reset();
    manager->activeIndex_ = -1;
}

void MusicManager::ActivateMusic() {
    KorvelPrefs::SetBool(MusicKey, true);
    MusicManager* manager = Instance();
    if (!manager) return;
    manager->isMusicOn = true;
    manager->currentState = GameManager::CurrentState();
    manager->CheckMusic();
}

void MusicManager::DeactivateMusic() {
    KorvelPrefs::SetBool(MusicKey, false);
    if (HasInstance()) Instance()->isMusicOn = false;
    StopMusic();
}
