#include "game/audio/SoundManager.h"

#include "engine/core/Log.h"
#include "toolkit/pool/ObjectPooler.h"

const SoundDefinition* SoundManager::Find(Sounds type) const {
    for (const SoundDefinition& d : allSounds) {
        if (d.Type == type) return &d;
    }
    return nullptr;
}

SoundObject* SoundManager::PlaySound(Sounds type, bool loop) {
    SoundManager* manager = Instance();
    if (!manager) return nullptr;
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
    SoundObject* player = ObjectPooler::GetPooledObject<SoundObject>();
    if (!player || !player->source) {
        if (player) player->Deactivate();
        return nullptr;
    }
    player->SetClip(def->Clip);
    player->SetMixer(def->Mixer);
    player->transform()->SetPosition(manager->transform()->position());
    player->source->loop = loop;
    player->Play();
    // The routine belongs to the player, so a recall by the pool ends it too.
    player->StartCoroutine(GiveBackWhenDone(engine::Ref<SoundObject>(player)));
    return player;
}

engine::Routine SoundManager::GiveBackWhenDone(engine::Ref<SoundObject> player) {
    co_await engine::WaitWhile(
        [player] { return player && player->source && player->source->isPlaying(); });
    if (player && player->IsActive()) player->Deactivate();
}
