/*
 * Runs the logo sequence as a routine while Update watches for a touch. Both lead to LoadNext,
 * where sceneLoadStarted_ lets only the first call load the next scene.
 */
#include "game/session/KorvelLogoScene.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

void KorvelLogoScene::Start() {
    sceneIndex_ = gameObject()->scene() ? gameObject()->scene()->buildIndex() : 0;
    if (finalLogo) finalLogo->SetActive(false);
    logoRoutine_ = StartCoroutine(LogoRoutine());
}

engine::Routine KorvelLogoScene::LogoRoutine() {
    // Waits for playback to begin before waiting for it to end, as a clip not yet playing would
    // otherwise count as finished. Without a player both waits pass.
    co_await engine::WaitUntil([this] { return !videoPlayer || videoPlayer->isPlaying(); });
    co_await engine::WaitWhile([this] { return videoPlayer && videoPlayer->isPlaying(); });
    if (finalLogo) finalLogo->SetActive(true);
    if (videoTexture) videoTexture->SetActive(false);
    co_await engine::WaitForSeconds(1.5f);
    if (finalLogoCanvas) engine::Tween::Fade(finalLogoCanvas.get(), 0.f, 0.12f).SetId(TweenId);
    co_await engine::WaitForSeconds(0.12f);
    LoadNext();
}

void KorvelLogoScene::Update() {
    if (sceneLoadStarted_) return;
    // Any finger going down skips the logo, wherever it lands (the logo has no controls).
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) {
            StopCoroutine(logoRoutine_);
            LoadNext();
            return;
        }
    }
}

void KorvelLogoScene::LoadNext() {
    if (sceneLoadStarted_) return;
    sceneLoadStarted_ = true;
    engine::SceneManager::LoadScene(sceneIndex_ + 1, engine::LoadSceneMode::Single);
    // Stopping the routine does not stop a fade it has already started, so a touch during the fade
    // needs this kill.
    engine::Tween::KillById(TweenId);
}
