#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioMixdown.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/GameSoundBank.h"
#include "toolkit/pool/ObjectPooler.h"

void SoundManager::Awake() {
    MonoSingleton<SoundManager>::Awake();
    // Clips that came without samples are heard as the game's sound of that name.
    engine::SetClipSamplesFallback(&GameSoundBank::SamplesForClip);
    // With a sound card, every sound and loop is made now, under the loading cover, and not
    // at its first play in the middle of a battle (a loop takes a frame or two to make).
    if (engine::AudioOutputPresent()) GameSoundBank::MakeAll();
    anyClick_ = engine::Button::OnAnyClick.Subscribe([] {
        if (HasInstance()) PlaySound(Sounds::ButtonClick);
    });
}

const SoundDefinition* SoundManager::Find(Sounds type) const {
    for (const SoundDefinition& d : allSounds) {
        if (d.Type == type) return &d;
    }
    return nullptr;
}

void SoundManager::Prune() {
    std::erase_if(voices_, [](const Voice& v) {
        return !v.player || !v.player->IsActive() || !v.player->source ||
               !v.player->source->isPlaying();
    });
}

int SoundManager::PlayingCount(Sounds type) const {
    int n = 0;
    for (const Voice& v : voices_) {
        n += v.type == type && v.player && v.player->IsActive() && v.player->source &&
             v.player->source->isPlaying();
    }
    return n;
}

SoundObject* SoundManager::PlaySound(Sounds type, bool loop) {
    // A scene without sound (a test of one part of the game) plays its events in silence.
    if (!HasInstance()) return nullptr;
    SoundManager* manager = Instance();
    const SoundDefinition* def = manager->Find(type);
    if (!def) {
        engine::LogWarning(std::string("SoundManager: no sound of type ") + ToString(type));
        return nullptr;
    }
    if (!def->Clip) {
        engine::LogWarning(std::string("SoundManager: the sound ") + ToString(type) +
                           " has no clip");
        return nullptr;
    }
    return manager->Play(*def, loop);
}

SoundObject* SoundManager::Play(const SoundDefinition& def, bool loop) {
    Prune();
    const int64_t frame = engine::Time::frameCount();
    if (!loop) {
        Voice* oldest = nullptr;
        int sounding = 0;
        for (Voice& v : voices_) {
            if (v.type != def.Type || v.loop) continue;
            // Asked again within a few frames (a volley, a crowd falling): the sound just
            // started stands for it, rather than a louder or smeared copy.
            if (frame - v.startFrame < kRepeatFrames) return v.player.get();
            ++sounding;
            if (!oldest) oldest = &v;
        }
        if (oldest && sounding >= std::max(def.maxOverlap, 1)) {
            SoundObject* player = oldest->player.get();
            player->SetClip(def.Clip);
            player->SetMixer(def.Mixer);
            player->Play();
            Voice again = *oldest;
            again.startFrame = frame;
            std::erase_if(voices_, [player](const Voice& v) { return v.player == player; });
            voices_.push_back(again);
            return player;
        }
    }

    SoundObject* player = ObjectPooler::GetPooledObject<SoundObject>();
    if (!player || !player->source) {
        if (player) player->Deactivate();
        return nullptr;
    }
    player->SetClip(def.Clip);
    player->SetMixer(def.Mixer);
    player->transform()->SetPosition(transform()->position());
    player->source->loop = loop;
    player->Play();
    voices_.push_back(Voice{engine::Ref<SoundObject>(player), def.Type, frame, loop});
    // The routine belongs to the player, so a recall by the pool ends it too.
    player->StartCoroutine(GiveBackWhenDone(engine::Ref<SoundObject>(player)));
    return player;
}

engine::Routine SoundManager::GiveBackWhenDone(engine::Ref<SoundObject> player) {
    co_await engine::WaitWhile(
        [player] { return player && player->source && player->source->isPlaying(); });
    if (player && player->IsActive()) player->Deactivate();
}
