/*
 * Loads scenes additively, so that opening one leaves the others in place. Awake opens what is
 * missing and records the game scene's name; LoadScene uses that record to know what to unload.
 */
#include "game/session/LoadingManager.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "toolkit/pool/ObjectPooler.h"

void LoadingManager::Awake() {
    MonoSingleton<LoadingManager>::Awake();
    engine::Time::SetTargetFrameRate(60);
    for (const std::string& scene : permanentScenes) {
        if (!IsSceneOpen(scene))
            engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
    }
    // Recorded even when the scene is already open, or the first reload would have no name to
    // unload.
    currentScene = initialScene;
    if (!IsSceneOpen(currentScene)) {
        engine::SceneManager::LoadScene(currentScene, engine::LoadSceneMode::Additive);
    }
}

void LoadingManager::LoadScene(const std::string& name) {
    LoadingManager* lm = Instance();
    if (!lm) return;
    // An empty or whitespace-only name means that there is no game scene to take down.
    bool blank = lm->currentScene.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank) {
        // Pooled objects parented into the old scene go home first, so none dies with it.
        ObjectPooler::CallAllPooledObjects(true);
        engine::SceneManager::UnloadSceneAsync(lm->currentScene);
    }
    lm->currentScene = name;
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
}

bool LoadingManager::IsSceneOpen(const std::string& name) {
    return engine::SceneManager::GetSceneByName(name) != nullptr;
}
