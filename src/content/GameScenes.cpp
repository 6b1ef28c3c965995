#include "content/GameScenes.h"

#include <optional>
#include <string>

#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "bases/PayAreaBuilder.h"
#include "bases/WallController.h"
#include "characters/CharacterBuilders.h"
#include "characters/CharacterHandler.h"
#include "characters/input/ControlsBuilder.h"
#include "content/GameData.h"
#include "content/Layers.h"
#include "content/LogoTitle.h"
#include "content/PlayFeedback.h"
#include "content/SceneWiring.h"
#include "drones/CoinDroneBuilder.h"
#include "drones/WarDroneBuilder.h"
#include "economy/EconomyBuilder.h"
#include "economy/UpgradeDeskBuilder.h"
#include "economy/UpgradePanelsBuilder.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyManager.h"
#include "enemies/NukeBaseController.h"
#include "enemies/NukeBuilder.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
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
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "game/session/LoadingManager.h"
#include "game/session/TimeManager.h"
#include "game/settings/SettingsBuilder.h"
#include "game/text/GameTexts.h"
#include "game/ui/ScreensBuilder.h"
#include "hud/BattleHudBuilder.h"
#include "hud/KorvelFloatingText.h"
#include "hud/UIEnemyWaveHandler.h"
#include "hud/UiEditorHelper.h"
#include "toolkit/pool/ObjectPooler.h"
#include "turrets/BaseTurret.h"
#include "turrets/TurretBuilders.h"
#include "tutorial/TutorialBuilder.h"

namespace content {

// --- level templates ------------------------------------------------------------------------
namespace {

constexpr float kYardWidth = 24.f;
constexpr float kYardDepth = 28.f;
constexpr float kTurretLocalZ = 10.f;  // behind the wall, which stands at +14
// The factories' row at the yard's back, their pads facing forward: the walk from a pad to
// the turret that fires its boxes is a straight line up the yard.
constexpr float kFactoryLocalZ = -8.f;
constexpr float kDoorInFront = 0.7f;  // the leaf stands just before the wall's face

engine::Color TurretPlinthColor(TurretKind kind) {
    switch (kind) {
        case TurretKind::Bullet:
            return {0.55f, 0.5f, 0.2f, 1.f};
        case TurretKind::Laser:
            return {0.2f, 0.5f, 0.6f, 1.f};
        default:
            return {0.6f, 0.38f, 0.2f, 1.f};
    }
}

// A solid box that stops the player only (the layer "Fence").
void FencePiece(engine::World& world, engine::Transform* parent, const std::string& name,
                const glm::vec3& localCentre, const glm::vec3& size) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(localCentre);
    go->SetLayer(kLayerFence);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// `strikePrice` and `order`: the level's price of the strike and its place in the catalogue.
void BuildBase(engine::World& world, engine::Transform* levelRoot, const BaseLayout& layout,
               int index, bool isLast, std::optional<float> strikePrice, int order) {
    BaseSettings settings;
    settings.baseType = static_cast<BaseType>(index + 1);
    settings.isLastBase = isLast;
    settings.position = {0.f, 0.f, BaseCentreZ(index)};
    settings.yardSize = {kYardWidth, 4.f, kYardDepth};
    settings.spots = layout.yard;
    BaseController* base = BuildBaseTemplate(levelRoot, settings);
    engine::Transform* yard = base->transform();

    WallSettings wall;
    wall.baseType = settings.baseType;
    wall.position = {0.f, 0.f, kWallOffsetZ};
    wall.width = kYardWidth;
    wall.repairSpot = layout.yard.repairSpot - wall.position;
    WallController* wallController = BuildWallTemplate(nullptr, wall, base);
    // The wall stops zombies but not the player, who may go out into the field for coins;
    // fences keep the player from wandering off the yard's sides.
    if (wallController->bound) wallController->bound->gameObject()->SetLayer(kLayerWall);

    engine::ActivationBatch batch;
    FencePiece(world, yard, "YardFenceWest", {-kYardWidth * 0.5f - 0.5f, 1.5f, 0.f},
               {1.f, 3.f, kYardDepth});
    FencePiece(world, yard, "YardFenceEast", {kYardWidth * 0.5f + 0.5f, 1.5f, 0.f},
               {1.f, 3.f, kYardDepth});
    if (isLast) {
        FencePiece(world, yard, "YardFenceBack", {0.f, 1.5f, -kYardDepth * 0.5f - 0.5f},
                   {kYardWidth, 3.f, 1.f});
    }

    for (size_t i = 0; i < layout.turrets.size(); ++i) {
        const TurretLayout& t = layout.turrets[i];
        BaseTurret* turret = BuildTurret(world, t.kind, yard, {t.x, 0.f, kTurretLocalZ});
        turret->status = AddBuildingStatus(turret->gameObject(), TurretPlinthColor(t.kind),
                                           {2.4f, 0.3f, 2.4f}, base);
        if (i == 0) base->baseTurret = turret;
    }
    // Each factory stands behind the turret that uses its ammunition, else spread across.
    for (size_t i = 0; i < layout.factories.size(); ++i) {
        const StackType type = layout.factories[i];
        float x = -7.f + 7.f * static_cast<float>(i);
        for (const TurretLayout& t : layout.turrets) {
            if (AmmoForTurretKind(t.kind) == type) {
                x = t.x;
                break;
            }
        }
        const glm::vec3 at = yard->position() + glm::vec3(x, 0.f, kFactoryLocalZ);
        AmmoFactory* factory = BuildAmmoFactory(world, type, at, yard);
        factory->transform()->SetRotation(yard->rotation() * engine::Euler(0.f, 180.f, 0.f));
        engine::Color plinth = AmmoBoxColor(type) * 0.6f;
        plinth.a = 1.f;
        factory->status = AddBuildingStatus(factory->gameObject(), plinth, {3.f, 0.3f, 3.f}, base);
    }

    // What the player buys in the yard: what the level's data sells there, at its prices.
    const BaseSale sale = layout.saleGiven ? layout.sale : DefaultBaseSale(settings.baseType);
    BuildPayAreas(world, base, PayAreaSale{sale.carrier, sale.helperTurret});

    BuildCoinDronePad(world, base, isLast);

    if (sale.warDrone) {
        WarDronePadSettings pad = DefaultWarDronePadSettings(base);
        pad.droneCost = *sale.warDrone;
        engine::Transform* point = base->tpWarDrone.get();
        const glm::vec3 local =
            point ? yard->InverseTransformPoint(point->position()) : layout.yard.warDronePad;
        BuildWarDronePadAt(world, yard, local, pad, base);
    }

    BuildUpgradeDesks(world, base, isLast);

    BuildNukePad(world, base, isLast);
    if (strikePrice) {
        for (NukeBaseController* nuke :
             base->gameObject()->GetComponentsInChildren<NukeBaseController>(true)) {
            nuke->templateCost = *strikePrice;
            nuke->templateLevel = order;
        }
    }
}

}  // namespace

Level* BuildLevelTemplate(engine::World& world, engine::Transform* parent,
                          const LevelLayout& layout) {
    engine::GameObject* root = world.CreateGameObject(layout.name, parent);
    Level* level = root->AddComponent<Level>();
    const int count = static_cast<int>(layout.bases.size());
    for (int i = 0; i < count; ++i) {
        BuildBase(world, root->transform(), layout.bases[i], i, i == count - 1, layout.strikePrice,
                  layout.order);
    }
    // A door in the gate of every base behind another: it opens for the player retreating
    // from the lost base in front.
    for (int i = 1; i < count; ++i) {
        const float wallZ = BaseCentreZ(i) + kWallOffsetZ;
        BuildDoorTemplate(root->transform(), {0.f, 0.f, wallZ + kDoorInFront}, kGateWidth);
    }
    // The ground under the whole level, for what falls: dropped coins.
    {
        engine::ActivationBatch batch;
        const float back = BaseCentreZ(count - 1) - kYardDepth * 0.5f - 5.f;
        const float front = layout.nest.z + 10.f;
        engine::GameObject* ground = world.CreateGameObject("Ground", root->transform());
        ground->transform()->SetLocalPosition({0.f, -0.5f, (front + back) * 0.5f});
        ground->SetLayer(kLayerGround);
        ground->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        ground->AddComponent<engine::BoxCollider>()->SetSize({80.f, 1.f, front - back});
    }
    BuildEnemyForest(world, {0.f, 0.f, layout.nest.z}, layout.nest.spawnPoints,
                     layout.nest.halfWidth, root->transform());
    return level;
}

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
    GameTexts::Bind(title, "game.title");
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
    GameTexts::Bind(ft, "game.title");
    ft->SetFontSize(140.f);
    ft->SetColor(Color(0.95f, 0.78f, 0.25f, 1.f));
    GameObject* tagline = UiObject(world, "Tagline", finalLogo->transform());
    auto* tagRt = tagline->GetComponent<engine::RectTransform>();
    tagRt->SetSizeDelta({900.f, 80.f});
    tagRt->SetAnchoredPosition({0.f, -170.f});
    auto* tl = tagline->AddComponent<engine::Label>();
    GameTexts::Bind(tl, "logo.tagline");
    tl->SetFontSize(48.f);

    GameObject* logoGo = world.CreateGameObject("KorvelLogoScene", &scene);
    auto* logo = logoGo->AddComponent<KorvelLogoScene>();
    logo->videoPlayer = video;
    logo->finalLogo = finalLogo;
    logo->finalLogoCanvas = group;
    logo->videoTexture = videoTexture;
}

// The wave button at the right edge of the battle read-outs, the label of the wave in
// progress at the top and the wave-cleared banner in the middle.
void BuildWaveButton(engine::World& world, engine::Transform* hudArea) {
    GameObject* root = UiObject(world, "WaveHud", hudArea);
    Fill(root);
    auto* handler = root->AddComponent<UIEnemyWaveHandler>();

    // The slot is where the button shows; the button slides within it, from x = HiddenX
    // (off the right edge) to x = 0.
    GameObject* slot = UiObject(world, "WaveButtonSlot", root->transform());
    auto* slotRt = slot->GetComponent<engine::RectTransform>();
    slotRt->SetAnchors({1.f, 0.f}, {1.f, 0.f});
    slotRt->SetSizeDelta({260.f, 120.f});
    slotRt->SetAnchoredPosition({-150.f, 420.f});
    GameObject* button = UiObject(world, UIEnemyWaveHandler::WaveButtonName, slot->transform());
    auto* rt = button->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta({260.f, 120.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    button->AddComponent<engine::Image>()->SetColor(Color(0.85f, 0.22f, 0.18f, 1.f));
    handler->startButton = button->AddComponent<engine::Button>();
    handler->buttonVisual = rt;
    handler->buttonCg = button->AddComponent<engine::CanvasGroup>();
    GameObject* caption = UiObject(world, "WaveButtonText", button->transform());
    Fill(caption);
    auto* captionLabel = caption->AddComponent<engine::Label>();
    GameTexts::Bind(captionLabel, "battle.fight");
    captionLabel->SetFontSize(56.f);

    GameObject* index = UiObject(world, "WaveIndex", root->transform());
    auto* indexRt = index->GetComponent<engine::RectTransform>();
    indexRt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    indexRt->SetSizeDelta({380.f, 80.f});  // between the coin read-outs on either side
    indexRt->SetAnchoredPosition({0.f, -220.f});
    auto* indexLabel = index->AddComponent<engine::Label>();
    indexLabel->SetFontSize(48.f);
    handler->waveIndexText = indexLabel;
    index->SetActive(false);

    GameObject* banner = UiObject(world, "WaveCleared", root->transform());
    banner->GetComponent<engine::RectTransform>()->SetSizeDelta({800.f, 160.f});
    auto* bannerLabel = banner->AddComponent<engine::Label>();
    GameTexts::Bind(bannerLabel, "battle.wave_cleared");
    bannerLabel->SetFontSize(96.f);
    bannerLabel->SetColor(Color(0.95f, 0.78f, 0.25f, 1.f));
    handler->waveClearedTextVisual = banner->transform();
    banner->SetActive(false);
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
    engine::World& world = *scene.world();
    // Everything that comes and goes in battle: dropped coins and currency flights,
    // projectiles, hit effects, ammunition boxes by kind and payment coins.
    AddCurrencyFlightTemplates(world, *pool, CurrentGameData().economy.currencies);
    BuildProjectileTemplates(world, *pool);
    BuildDroneBulletTemplate(world, *pool);
    for (GameObject* tpl : BuildHitParticleTemplates(world, go->transform())) {
        if (auto* p = tpl->GetComponent<PoolableObject>()) pool->ItemsToPool.emplace_back(p);
    }
    BuildStackItemPool(world, pool);
    AddFloatingTextTemplate(world, *pool);
    // Sound and music players, and the analytics, live for the whole run.
    BuildPermanentServices(world, scene, *pool);
}

void BuildGameScene(engine::Scene& scene) {
    engine::World& world = *scene.world();
    // Level templates sit inactive in the scene; LevelManager copies the chosen one.
    GameObject* templates = world.CreateGameObject("LevelTemplates", &scene);
    templates->SetActive(false);
    GameObject* levelManagerGo = world.CreateGameObject("LevelManager", &scene);
    auto* levels = levelManagerGo->AddComponent<LevelManager>();
    const LevelCatalogue& catalogue = CurrentGameData().levels;
    levels->repeatIndex = catalogue.repeatIndex;
    for (const LevelLayout& layout : catalogue.levels) {
        levels->allLevels.push_back(BuildLevelTemplate(world, templates->transform(), layout));
    }
    if (catalogue.levels.empty()) {
        // No layouts were loaded (a tool booting without the data): an empty level.
        GameObject* level = world.CreateGameObject("Level_01", templates->transform());
        levels->allLevels.push_back(level->AddComponent<Level>());
    }
    world.CreateGameObject("EnemyManager", &scene)->AddComponent<EnemyManager>();
    BuildBaseManager(nullptr, BaseType::Base1);
    BuildWallManager(nullptr);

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
    BuildPauseStickIcon(screens.pauseButton);
    BuildUpgradePanels(screens);
    BuildCurrencyCounter(world, screens.hudArea ? screens.hudArea->transform() : nullptr,
                         CurrencyCounterSettings{});
    if (screens.mainMenuSafeArea) {
        // The menu sells upgrades: it shows what the player has to spend, top left.
        CurrencyCounterSettings menuCoins;
        menuCoins.name = "MenuCoinCounter";
        menuCoins.anchor = {0.f, 1.f};
        menuCoins.pivot = {0.f, 0.5f};
        menuCoins.anchoredPosition = {40.f, -90.f};
        BuildCurrencyCounter(world, screens.mainMenuSafeArea->transform(), menuCoins);
    }
    if (screens.hudArea) {
        BuildBattleHud(screens.hudArea->transform());
        BuildWaveButton(world, screens.hudArea->transform());
    }
    // Every screen canvas fits its layout to the screen's shape: tall phones by the width,
    // squarer screens (tablets, desktop windows) by the height.
    for (engine::Canvas* canvas : world.FindObjectsOfType<engine::Canvas>(true)) {
        if (canvas->gameObject()->scene() != &scene || !canvas->isRootCanvas()) continue;
        if (canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay) continue;
        if (canvas->scaleMode() != engine::CanvasScaleMode::ScaleWithScreenSize) continue;
        if (!canvas->GetComponent<UiEditorHelper>())
            canvas->gameObject()->AddComponent<UiEditorHelper>();
    }
    CharacterHandler* player = BuildPlayerTemplate(world, nullptr);
    BuildPlayFeedback(world, screens, player);
    BuildTutorial(world, scene, screens.hudArea ? screens.hudArea->transform() : nullptr, player);
    world.CreateGameObject("SceneWiring", &scene)->AddComponent<SceneWiring>();
    // Last: its creation raises OnGameSceneLoad and makes the level, so the rest is in place.
    auto* gameManager = world.CreateGameObject("GameManager", &scene)->AddComponent<GameManager>();
    gameManager->Player = player;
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
