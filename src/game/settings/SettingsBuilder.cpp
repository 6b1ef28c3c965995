/*
 * Assembles the audio, haptic, settings and analytics objects in code. One builder fills the game
 * scene with managers and the menu, the other adds player templates to the pool and creates the
 * analytics object. Each works inside an activation batch, because components get their fields
 * after AddComponent and some read them on waking: SettingsUI::Awake subscribes to the buttons it
 * finds set.
 */
#include "game/settings/SettingsBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/KorvelAnalytics.h"
#include "game/audio/HapticManager.h"
#include "game/audio/MusicManager.h"
#include "game/audio/MusicObject.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundObject.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/UiOptions.h"
#include "game/text/GameTexts.h"
#include "game/ui/IPhoneXUIHandler.h"
#include "toolkit/pool/ObjectPooler.h"

namespace {

constexpr float kButtonSize = 140.f;
// Measured from the top of one button to the top of the next, so 170 - 140 leaves a gap of 30.
constexpr float kButtonSpacing = 170.f;

// Anchor and pivot both sit at the top centre of the parent, so index counts slots downwards:
// index 0 touches the top edge and index 2 starts at -340.
engine::Button* MakeMenuButton(engine::World& world, engine::Transform* parent, const char* name,
                               int index, const std::string& sprite) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    rect->SetSizeDelta({kButtonSize, kButtonSize});
    rect->SetAnchoredPosition({0.f, -kButtonSpacing * static_cast<float>(index)});
    go->AddComponent<engine::Image>()->SetSprite(sprite);
    return go->AddComponent<engine::Button>();
}

// The language switch: a plain round-cornered button whose caption is the language in use.
engine::Button* MakeLanguageButton(engine::World& world, engine::Transform* parent, int index) {
    engine::Button* button = MakeMenuButton(world, parent, "LanguageButton", index, "");
    button->GetComponent<engine::Image>()->SetColor({0.2f, 0.24f, 0.3f, 0.9f});
    engine::GameObject* caption =
        world.CreateGameObject("LanguageButtonLabel", button->transform());
    auto* rect = caption->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the caption fill the button and
    // follow its size.
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    auto* label = caption->AddComponent<engine::Label>();
    label->SetFontSize(44.f);
    // The text comes from the binding, so the caption can change with the language without this
    // code running again.
    GameTexts::Bind(label, "settings.language");
    return button;
}

// T needs a source field that takes the AudioSource, and must convert to PoolableObject to go into
// the pool's list.
template <class T>
void AddPlayerTemplate(engine::World& world, ObjectPooler& pool, const char* name) {
    engine::GameObject* go = world.CreateGameObject(name, pool.transform());
    // The template stays inactive under the pool, as it is there to be copied and not to play.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    // Without this the source would start sounding as soon as it became active, before a player
    // had chosen a clip.
    source->playOnAwake = false;
    T* player = go->AddComponent<T>();
    player->source = source;
    pool.ItemsToPool.push_back(engine::Ref<PoolableObject>(player));
}

}  // namespace

SettingsSceneObjects BuildAudioAndSettings(engine::World& world, engine::Scene& scene,
                                           const SettingsSceneData& data) {
    SettingsSceneObjects out;
    // Holds back waking until EndActivationBatch. If the menu woke at its AddComponent, its button
    // fields would still be null and no clicks would be subscribed.
    world.BeginActivationBatch();

    out.settings =
        world.CreateGameObject("SettingsManager", &scene)->AddComponent<SettingsManager>();
    out.settings->gameSettings = data.gameSettings;
    out.settings->remoteSettings = data.remoteSettings;
    out.settings->version = data.version;
    out.settings->devMode = data.devMode;
    out.settings->remoteConfigFile = data.remoteConfigFile;

    out.music = world.CreateGameObject("MusicManager", &scene)->AddComponent<MusicManager>();
    out.music->allMusics = data.audio.musics;
    out.sound = world.CreateGameObject("SoundManager", &scene)->AddComponent<SoundManager>();
    out.sound->allSounds = data.audio.sounds;
    out.haptics = world.CreateGameObject("HapticManager", &scene)->AddComponent<HapticManager>();

    // The parent decides which read-outs UiOptions finds under it, so passing the wrong one
    // changes what can be hidden.
    engine::GameObject* optionsGo = data.optionsParent
                                        ? world.CreateGameObject("UiOptions", data.optionsParent)
                                        : world.CreateGameObject("UiOptions", &scene);
    out.options = optionsGo->AddComponent<UiOptions>();

    engine::GameObject* canvasGo = world.CreateGameObject("SettingsCanvas", &scene);
    canvasGo->AddComponent<engine::RectTransform>();
    out.menuCanvas = canvasGo->AddComponent<engine::Canvas>();
    // A separate canvas with its own sorting order lets the menu be drawn above the main screens,
    // whatever order the scene was built in.
    out.menuCanvas->SetSortingOrder(data.menuSortingOrder);

    // Inside the same safe area as the screens' settings button (tall phones keep clear of
    // the notch), a column under the top-right corner, below that button.
    engine::GameObject* safeGo = world.CreateGameObject("SettingsSafeArea", canvasGo->transform());
    auto* safeRect = safeGo->AddComponent<engine::RectTransform>();
    safeRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    safeRect->SetSizeDelta({0.f, 0.f});
    safeGo->AddComponent<IPhoneXUIHandler>();
    engine::GameObject* menuGo = world.CreateGameObject("SettingsMenu", safeGo->transform());
    auto* menuRect = menuGo->AddComponent<engine::RectTransform>();
    menuRect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    // With the pivot at the top centre, the offset below places the middle of the column 110 from
    // the right edge. The 140 wide buttons therefore cover 40 to 180 from that edge.
    menuRect->SetPivot({0.5f, 1.f});
    // Four slots of 170 give a height of 680; the last button, at index 3, starts at 510 and ends
    // at 650. A fifth button needs a larger factor here.
    menuRect->SetSizeDelta({kButtonSize, kButtonSpacing * 4.f});
    menuRect->SetAnchoredPosition({-110.f, -260.f});
    auto* group = menuGo->AddComponent<engine::CanvasGroup>();

    SettingsUI* menu = menuGo->AddComponent<SettingsUI>();
    menu->menuGroup = group;
    menu->hapticOn = data.hapticOn;
    menu->hapticOff = data.hapticOff;
    menu->soundOn = data.soundOn;
    menu->soundOff = data.soundOff;
    menu->musicOn = data.musicOn;
    menu->musicOff = data.musicOff;
    // The "on" sprites are placeholders until SettingsUI::Start puts in those of the saved
    // switches. The indices fix the order from top to bottom.
    menu->hapticButton =
        MakeMenuButton(world, menuGo->transform(), "HapticButton", 0, data.hapticOn);
    menu->soundButton = MakeMenuButton(world, menuGo->transform(), "SoundButton", 1, data.soundOn);
    menu->musicButton = MakeMenuButton(world, menuGo->transform(), "MusicButton", 2, data.musicOn);
    menu->languageButton = MakeLanguageButton(world, menuGo->transform(), 3);
    out.menu = menu;

    // Must come after the last field is set, since the components may wake here.
    world.EndActivationBatch();
    return out;
}

KorvelAnalytics* BuildPermanentServices(engine::World& world, engine::Scene& scene,
                                        ObjectPooler& pool) {
    // Called within the batch that creates the pool, this one is nested in the caller's. The
    // templates have to be in ItemsToPool before the pool wakes and reads that list.
    world.BeginActivationBatch();
    AddPlayerTemplate<SoundObject>(world, pool, "SoundObject");
    AddPlayerTemplate<MusicObject>(world, pool, "MusicObject");
    auto* analytics =
        world.CreateGameObject("KorvelAnalytics", &scene)->AddComponent<KorvelAnalytics>();
    world.EndActivationBatch();
    return analytics;
}
