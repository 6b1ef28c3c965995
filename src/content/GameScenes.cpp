#include "content/GameScenes.h"

#include "characters/input/ControlsBuilder.h"
#include "content/GameData.h"
#include "content/Layers.h"
#include "content/LogoTitle.h"
#include "content/SceneWiring.h"
#include "economy/EconomyBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/session/DevActions.h"
#include "game/session/GameManager.h"
#include "game/session/KorvelLogoScene.h"
#include "game/session/LevelManager.h"
#include "game/session/LoadingManager.h"
#include "game/session/TimeManager.h"
#include "game/settings/SettingsBuilder.h"
#include "game/ui/ScreensBuilder.h"
#include "toolkit/pool/ObjectPooler.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

GameObject* UiObject(engine::World& world, const std::string& name, engine::Transform* parent) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// Stretches a rect over its whole parent.
void Fill(GameObject* go) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
}

void BuildLogo(engine::Scene& scene) {
    engine::World& world = *scene.world();
    GameObject* canvasGo = world.CreateGameObject("LogoCanvas", &scene);
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::RectTransform>();
    GameObject* background = UiObject(world, "Background", canvasGo->transform());
    Fill(background);
    background->AddComponent<engine::Image>()->SetColor(Color(0.06f, 0.07f, 0.09f, 1.f));

    // The clip: the title growing in.
    GameObject* videoTexture = UiObject(world, "VideoTexture", canvasGo->transform());
    Fill(videoTexture);
    auto* video = videoTexture->AddComponent<engine::VideoPlayer>();
    video->clipName = "LogoTitle";
    video->length = 2.f;
    GameObject* titleGo = UiObject(world, "Title", videoTexture->transform());
    titleGo->GetComponent<engine::RectTransform>()->SetSizeDelta({900.f, 240.f});
    auto* title = titleGo->AddComponent<engine::Label>();
    title->SetText("LASTWALL");
    title->SetFontSize(140.f);
    title->SetColor(Color(0.95f, 0.78f, 0.25f, 0.f));
    auto* anim = videoTexture->AddComponent<LogoTitle>();
    anim->video = video;
    anim->title = title;

    // The final logo, shown after the clip.
    GameObject* finalLogo = UiObject(world, "FinalLogo", canvasGo->transform());
    Fill(finalLogo);
    auto* group = finalLogo->AddComponent<engine::CanvasGroup>();
    GameObject* finalTitle = UiObject(world, "FinalTitle", finalLogo->transform());
    finalTitle->GetComponent<engine::RectTransform>()->SetSizeDelta({900.f, 240.f});
    auto* ft = finalTitle->AddComponent<engine::Label>();
    ft->SetText("LASTWALL");
    ft->SetFontSize(140.f);
    ft->SetColor(Color(0.95f, 0.78f, 0.25f, 1.f));
    GameObject* tagline = UiObject(world, "Tagline", finalLogo->transform());
    auto* tagRt = tagline->GetComponent<engine::RectTransform>();
    tagRt->SetSizeDelta({900.f, 80.f});
    tagRt->SetAnchoredPosition({0.f, -170.f});
    auto* tl = tagline->AddComponent<engine::Label>();
    tl->SetText("Hold the wall.");
    tl->SetFontSize(48.f);

    GameObject* logoGo = world.CreateGameObject("KorvelLogoScene", &scene);
    auto* logo = logoGo->AddComponent<KorvelLogoScene>();
    logo->videoPlayer = video;
    logo->finalLogo = finalLogo;
    logo->finalLogoCanvas = group;
    logo->videoTexture = videoTexture;
}

void BuildBootstrap(engine::Scene& scene) {
    GameObject* go = scene.world()->CreateGameObject("LoadingManager", &scene);
    auto* lm = go->AddComponent<LoadingManager>();
    lm->permanentScenes = {kPermanentScene};
    lm->initialScene = kGameScene;
}

void BuildPermanent(engine::Scene& scene) {
    GameObject* go = scene.world()->CreateGameObject("ObjectPooler", &scene);
    auto* pool = go->AddComponent<ObjectPooler>();
    AddCurrencyFlightTemplates(*scene.world(), *pool, CurrentGameData().economy.currencies);
    // Sound and music players, and the analytics, live for the whole run.
    BuildPermanentServices(*scene.world(), scene, *pool);
}

void BuildGameScene(engine::Scene& scene) {
    engine::World& world = *scene.world();
    // Level templates sit inactive in the scene; LevelManager copies the chosen one.
    GameObject* templates = world.CreateGameObject("LevelTemplates", &scene);
    templates->SetActive(false);
    GameObject* levelManagerGo = world.CreateGameObject("LevelManager", &scene);
    auto* levels = levelManagerGo->AddComponent<LevelManager>();
    levels->repeatIndex = 0;
    GameObject* level = world.CreateGameObject("Level_01", templates->transform());
    levels->allLevels.push_back(level->AddComponent<Level>());

    world.CreateGameObject("ScoreManager", &scene)->AddComponent<ScoreManager>();
    world.CreateGameObject("TimeManager", &scene)->AddComponent<TimeManager>();
    world.CreateGameObject("DevActions", &scene)->AddComponent<DevActions>();

    SettingsSceneData settings;
    settings.gameSettings = CurrentGameData().gameSettings;
    settings.version = "0.1";
    BuildAudioAndSettings(world, scene, settings);
    BuildControlsAndCameras(world, scene);
    BuildEconomy(world, scene, CurrentGameData().economy);
    ScreenObjects screens = BuildScreens(world, scene);
    BuildCurrencyCounter(world, screens.hudArea ? screens.hudArea->transform() : nullptr,
                         CurrencyCounterSettings{});
    world.CreateGameObject("SceneWiring", &scene)->AddComponent<SceneWiring>();
    // Last: its creation raises OnGameSceneLoad and makes the level, so the rest is in place.
    world.CreateGameObject("GameManager", &scene)->AddComponent<GameManager>();
}

}  // namespace

void RegisterGameScenes(engine::World& world) {
    auto& loader = world.Service<engine::SceneLoader>();
    if (loader.sceneCountInBuildSettings() > 0) return;
    loader.RegisterScene(kLogoScene, BuildLogo);
    loader.RegisterScene(kBootstrapScene, BuildBootstrap);
    loader.RegisterScene(kPermanentScene, BuildPermanent);
    loader.RegisterScene(kGameScene, BuildGameScene);
}

void BootGame(engine::World& world) {
    RegisterLayers();
    RegisterGameScenes(world);
    world.Service<engine::SceneLoader>().LoadScene(0, engine::LoadSceneMode::Single,
                                                   engine::LoadTiming::Immediate);
}

}  // namespace content
