/*
 * Builds the interface of the game scene in code: one canvas with the panels and the save notice,
 * and a second one above it for the loading cover. BuildScreens creates the canvases and calls one
 * builder per part; these compose their objects from Element, AddImage, AddLabel and AddButton,
 * and hand the ones needed elsewhere back in ScreenObjects. Creation order matters, since later
 * siblings lie over earlier ones and take the taps first. Component references are filled in after
 * the components are added, so the whole build sits inside one activation batch.
 */
#include "game/ui/ScreensBuilder.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/text/GameTexts.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/IPhoneXUIHandler.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/LoadingBlackout.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/SaveStatusNotice.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiPauseButton.h"
#include "game/ui/UiPausePanel.h"
#include "game/ui/UiSettingsButton.h"

using engine::Color;
using engine::GameObject;
using glm::vec2;

namespace {

// The screens' palette: dark blue-grey panels, a warm orange for the controls.
constexpr Color kAccent{0.96f, 0.55f, 0.12f, 1.f};
constexpr Color kText{1.f, 1.f, 1.f, 1.f};
// The shades have an alpha below 1, so what lies behind them still shows through.
constexpr Color kShade{0.f, 0.f, 0.f, 0.55f};
constexpr Color kLoseShade{0.35f, 0.02f, 0.02f, 0.7f};
constexpr Color kWinShade{0.05f, 0.25f, 0.1f, 0.7f};

// Layout values that Element copies to a RectTransform. With equal anchors, size is the box's own
// size; with anchors apart, it is added to the span between them.
struct Place {
    vec2 anchorMin{0.5f};
    vec2 anchorMax{0.5f};
    vec2 position{0.f};
    vec2 size{100.f};
    vec2 pivot{0.5f};
};

// Fills the parent.
Place Stretch() {
    // Anchors at opposite corners with a size of 0 make the element exactly as large as its
    // parent.
    return {vec2(0.f), vec2(1.f), vec2(0.f), vec2(0.f), vec2(0.5f)};
}
// A box of `size` anchored at `anchor` of the parent, its pivot there too, moved by `position`.
Place At(vec2 anchor, vec2 position, vec2 size) {
    // With the pivot on the anchor, position is the gap to that edge. At({1, 1}, {-40, -40}, {140,
    // 140}) leaves 40 units free to the right and above, and the box reaches from 40 to 180 units
    // inward.
    return {anchor, anchor, position, size, anchor};
}

GameObject* Element(engine::Transform* parent, const std::string& name, const Place& place) {
    // The world is taken from the parent, so the parent must already belong to one.
    GameObject* go = parent->gameObject()->world()->CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(place.anchorMin, place.anchorMax);
    rt->SetPivot(place.pivot);
    rt->SetAnchoredPosition(place.position);
    rt->SetSizeDelta(place.size);
    return go;
}

engine::Image* AddImage(GameObject* go, const Color& color, bool takesTouches) {
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(color);
    // Decorative images pass false, so they do not take taps meant for the controls.
    img->SetRaycastTarget(takesTouches);
    return img;
}

engine::Label* AddLabel(engine::Transform* parent, const std::string& name, const Place& place,
                        const std::string& textKey, float fontSize) {
    GameObject* go = Element(parent, name, place);
    auto* label = go->AddComponent<engine::Label>();
    // Binding makes captions follow a language switch. With an empty key the label starts blank
    // and unbound, which suits texts that another component writes.
    GameTexts::Bind(label, textKey);
    label->SetFontSize(fontSize);
    label->SetColor(kText);
    return label;
}

engine::Button* AddButton(engine::Transform* parent, const std::string& name, const Place& place,
                          const Color& color, const std::string& captionKey, float fontSize) {
    GameObject* go = Element(parent, name, place);
    // The image gives the button an area that takes touches.
    AddImage(go, color, true);
    auto* button = go->AddComponent<engine::Button>();
    // The caption is a child that fills the button, so it moves and scales with it; without a key
    // no label object is made.
    if (!captionKey.empty())
        AddLabel(go->transform(), name + "Label", Stretch(), captionKey, fontSize);
    return button;
}

template <class Panel>
Panel* AddPanel(GameObject* go, GameStates state) {
    // Added before the panel, so that BasePanel::cg() finds it and does not have to add one with a
    // warning.
    go->AddComponent<engine::CanvasGroup>();
    auto* panel = go->AddComponent<Panel>();
    // Each panel built here belongs to a single session state, by which IsShownIn decides.
    panel->appearStates = {state};
    return panel;
}

void BuildMainMenu(ScreenObjects& out, engine::Transform* canvas) {
    GameObject* go = Element(canvas, "MainMenuPanel", Stretch());
    auto* panel = AddPanel<MainMenuPanel>(go, GameStates::MainMenu);
    out.mainMenuPanel = go;

    // The controls hang below this inner area and not the panel itself, so on very tall screens
    // they move clear of the edges while the panel still fills the screen.
    GameObject* safe = Element(go->transform(), "MainMenuSafeArea", Stretch());
    safe->AddComponent<IPhoneXUIHandler>();
    out.mainMenuSafeArea = safe;
    // Narrow enough to leave the settings column at the right edge clear.
    AddLabel(safe->transform(), "Title", At({0.5f, 1.f}, {0.f, -220.f}, {720.f, 200.f}),
             "game.title", 120.f);
    AddLabel(safe->transform(), "Subtitle", At({0.5f, 1.f}, {0.f, -420.f}, {640.f, 80.f}),
             "menu.subtitle", 56.f);

    // Measured from the bottom, the list takes 420 to 740 and the start button below it 180 to
    // 360, which leaves 60 units between them.
    GameObject* upgrades =
        Element(safe->transform(), "UpgradesPanel", At({0.5f, 0.f}, {0.f, 420.f}, {1000.f, 320.f}));
    // The area stays empty here; it is handed out through both the panel and ScreenObjects.
    panel->upgradesPanel = upgrades;
    out.upgradesArea = upgrades;

    engine::Button* start =
        AddButton(safe->transform(), "StartButton", At({0.5f, 0.f}, {0.f, 180.f}, {560.f, 180.f}),
                  kAccent, "menu.play", 96.f);
    // MainMenuPanel::Awake subscribes to this button, so it must be set before that runs.
    panel->startButton = start;
    out.startButton = start->gameObject();

    engine::Button* settings = AddButton(safe->transform(), "SettingsButton",
                                         At({1.f, 1.f}, {-40.f, -40.f}, {140.f, 140.f}),
                                         Color(0.2f, 0.24f, 0.3f, 0.9f), "menu.settings", 30.f);
    settings->gameObject()->AddComponent<UiSettingsButton>();
    out.settingsButton = settings->gameObject();
}

void BuildInGame(ScreenObjects& out, engine::Transform* canvas) {
    GameObject* go = Element(canvas, "InGamePanel", Stretch());
    AddPanel<InGamePanel>(go, GameStates::Gameplay);
    out.inGamePanel = go;

    // Read-outs first, the pause panel over them (it swallows their taps while open), the
    // pause button last so it can still be tapped to resume.
    GameObject* hud = Element(go->transform(), "HudArea", Stretch());
    hud->AddComponent<IPhoneXUIHandler>();
    out.hudArea = hud;

    GameObject* pause = Element(go->transform(), "PausePanel", Stretch());
    AddImage(pause, kShade, true);
    auto* pauseCg = pause->AddComponent<engine::CanvasGroup>();
    // The pause panel starts closed by alpha and raycasts and not by deactivation, so its
    // full-screen image neither shows nor catches taps during play.
    pauseCg->SetAlpha(0.f);
    pauseCg->SetBlocksRaycasts(false);
    pause->AddComponent<UiPausePanel>()->pausePanelCg = pauseCg;
    pause->AddComponent<engine::Button>();  // a tap anywhere on the open panel resumes
    AddLabel(pause->transform(), "PausedLabel", At({0.5f, 0.5f}, {0.f, 60.f}, {900.f, 160.f}),
             "pause.title", 120.f);
    AddLabel(pause->transform(), "PausedHint", At({0.5f, 0.5f}, {0.f, -80.f}, {900.f, 90.f}),
             "pause.hint", 52.f);
    out.pausePanel = pause;

    // The button needs a safe area of its own: inside HudArea it would lie under the open pause
    // panel and could not be tapped.
    GameObject* pauseArea = Element(go->transform(), "PauseButtonArea", Stretch());
    pauseArea->AddComponent<IPhoneXUIHandler>();
    engine::Button* button = AddButton(pauseArea->transform(), "PauseButton",
                                       At({0.f, 1.f}, {40.f, -40.f}, {130.f, 130.f}),
                                       Color(0.2f, 0.24f, 0.3f, 0.9f), "pause.button", 64.f);
    button->gameObject()->AddComponent<UiPauseButton>();
    out.pauseButton = button->gameObject();
}

// Both end screens differ only in panel class, state, shade and title. Panel must have a
// tapToContinueButton, as the classes derived from TapToContinuePanel are used here.
template <class Panel>
GameObject* BuildEndScreen(engine::Transform* canvas, const std::string& name, GameStates state,
                           const Color& shade, const std::string& titleKey) {
    GameObject* go = Element(canvas, name, Stretch());
    auto* panel = AddPanel<Panel>(go, state);
    // The whole screen is the tap-to-continue control.
    engine::Button* tap = AddButton(go->transform(), "TapToContinue", Stretch(), shade, "", 0.f);
    panel->tapToContinueButton = tap;
    // The texts are children of the tap control, so they lie over its shade.
    AddLabel(tap->transform(), "Title", At({0.5f, 0.5f}, {0.f, 200.f}, {1000.f, 200.f}), titleKey,
             120.f);
    AddLabel(tap->transform(), "Hint", At({0.5f, 0.f}, {0.f, 260.f}, {900.f, 100.f}),
             "end.tap_to_continue", 64.f);
    return go;
}

// Over every screen, along the top edge left of the settings and pause buttons' column:
// shown only while progress is not saved.
void BuildSaveStatusNotice(engine::Transform* canvas) {
    GameObject* go =
        Element(canvas, "SaveStatusNotice", At({0.5f, 1.f}, {0.f, -10.f}, {760.f, 120.f}));
    // Neither this image nor the group below takes touches, so the notice never keeps a tap from
    // the screen under it.
    AddImage(go, kShade, false);
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // Hidden from the start, so nothing shows before the first Refresh has read the store's
    // status.
    group->SetAlpha(0.f);
    // No key, because SaveStatusNotice writes this text itself; a binding would overwrite it at a
    // language switch.
    engine::Label* label = AddLabel(go->transform(), "SaveStatusText",
                                    At({0.5f, 0.5f}, {0.f, 0.f}, {730.f, 110.f}), "", 34.f);
    label->SetColor(kAccent);
    auto* notice = go->AddComponent<SaveStatusNotice>();
    notice->label = label;
    notice->group = group;
}

void BuildLoadingCover(ScreenObjects& out, engine::World& world, engine::Scene& scene) {
    // The cover has a canvas of its own, so it stays above the screens whatever is added to
    // theirs.
    GameObject* canvas = world.CreateGameObject("LoadingCanvas", &scene);
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    c->SetReferenceResolution({1080.f, 1920.f});
    // Must stay above the 10 of the screen canvas, or the panels would show over the cover.
    c->SetSortingOrder(100);
    canvas->AddComponent<engine::RectTransform>();
    out.loadingCanvas = canvas;

    GameObject* go = Element(canvas->transform(), "LoadingBlackout", Stretch());
    AddImage(go, Color(0.04f, 0.05f, 0.07f, 1.f), true);  // takes every touch while shown
    // Present before LoadingBlackout asks for it, which avoids the warning and the late addition
    // in cg().
    go->AddComponent<engine::CanvasGroup>();
    auto* cover = go->AddComponent<LoadingBlackout>();
    out.loadingBlackout = go;

    GameObject* title =
        Element(go->transform(), "TitleImage", At({0.5f, 0.5f}, {0.f, 80.f}, {800.f, 260.f}));
    // The title label is a child of this image, so both scale together when the cover grows or
    // shrinks its title.
    cover->titleImage = AddImage(title, kAccent, false);
    AddLabel(title->transform(), "TitleLabel", Stretch(), "game.title", 130.f);
    // Created without a key because LoadingBlackout::Awake fills in the version.
    cover->versionTmp = AddLabel(go->transform(), "VersionLabel",
                                 At({0.5f, 0.f}, {0.f, 60.f}, {600.f, 60.f}), "", 36.f);
    engine::Label* dev =
        AddLabel(go->transform(), "DevModeLabel", At({0.5f, 1.f}, {0.f, -80.f}, {600.f, 60.f}),
                 "loading.dev_mode", 40.f);
    dev->SetColor(kAccent);
    // The whole object is stored, not the label, because the cover switches it on or off by
    // developer mode.
    cover->devModeTmp = dev->gameObject();
}

}  // namespace

ScreenObjects BuildScreens(engine::World& world, engine::Scene& gameScene) {
    ScreenObjects out;
    // MainMenuPanel::Awake reads startButton and LoadingBlackout::Awake reads versionTmp, which
    // are set only after those components are added. Awake must therefore wait until the batch
    // ends; an early exit between the two calls would leave the batch open.
    world.BeginActivationBatch();

    GameObject* canvas = world.CreateGameObject("ScreenCanvas", &gameScene);
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    c->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    // The positions and sizes in this file are in units of this 1080 x 1920 layout, not in screen
    // pixels.
    c->SetReferenceResolution({1080.f, 1920.f});
    c->SetMatchWidthOrHeight(0.5f);
    c->SetSortingOrder(10);
    canvas->AddComponent<engine::RectTransform>();
    auto* ui = canvas->AddComponent<UIManager>();
    out.canvas = canvas;
    out.uiManager = ui;

    engine::Transform* root = canvas->transform();
    // Two elements of zero size pinned to opposite corners, from which UIManager can read the
    // extent of the canvas.
    ui->botLeftPoint = Element(root, "BotLeftPoint", At({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}))
                           ->GetComponent<engine::RectTransform>();
    ui->topRightPoint = Element(root, "TopRightPoint", At({1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}))
                            ->GetComponent<engine::RectTransform>();

    BuildMainMenu(out, root);
    BuildInGame(out, root);
    out.gameOverPanel = BuildEndScreen<GameOverPanel>(root, "GameOverPanel", GameStates::GameOver,
                                                      kLoseShade, "end.game_over");
    out.levelCompletePanel = BuildEndScreen<LevelCompletePanel>(
        root, "LevelCompletePanel", GameStates::LevelCompleted, kWinShade, "end.level_complete");

    // Built after the panels, so that it lies over each of them on this canvas.
    BuildSaveStatusNotice(root);

    BuildLoadingCover(out, world, gameScene);
    // The cover exists only from here on, so this reference cannot be set with the others above;
    // it still falls within the batch.
    ui->loadingBlackout = out.loadingBlackout->GetComponent<LoadingBlackout>();

    world.EndActivationBatch();
    return out;
}
