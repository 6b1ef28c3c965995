/*
 * Links engine callbacks to the static wait scheduler, which holds all the state.
 */
#include "toolkit/wait/KorvelWaitDriver.h"

#include "engine/core/Log.h"
#include "toolkit/wait/KorvelWait.h"

void KorvelWaitDriver::Create() {
    engine::World* world = engine::World::Current();
    // The scheduler sets its exists flag before calling its hook, so a failed call is not repeated
    // until ResetAll.
    if (!world) {
        engine::LogError("Korvel Wait: no world to run the waits in");
        return;
    }
    engine::GameObject* go = world->CreateGameObject("Korvel Wait");
    world->DontDestroyOnLoad(go);
    go->AddComponent<KorvelWaitDriver>();
}

void KorvelWaitDriver::Update() {
    KorvelWait::RunPass(false);
}
void KorvelWaitDriver::FixedUpdate() {
    KorvelWait::RunPass(true);
}
void KorvelWaitDriver::OnDestroy() {
    KorvelWait::ResetAll();
}
