/*
 * Polls the player, the forest and the turrets once a frame and compares each reading with the one
 * kept from the frame before, turning the differences into bar updates, banners and floating
 * texts. Outside Gameplay the pile and the wave count are read as zero, so leaving play closes
 * both bars through the same paths as an emptied pile or a finished wave. BuildPlayFeedback makes
 * the widgets and hands the two bars to the component, which copes with either being absent.
 */
#include "content/PlayFeedback.h"

#include <string>

#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "characters/CharacterHandler.h"
#include "economy/TestCurency.h"
#include "enemies/EnemyForest.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "game/ui/ScreensBuilder.h"
#include "hud/KorvelFloatingText.h"
#include "hud/PerfectText.h"
#include "hud/PerfectTextBuilder.h"
#include "hud/PlayWidgetsBuilder.h"
#include "hud/UiStackBar.h"
#include "hud/UiWarBar.h"
#include "turrets/BaseTurret.h"

namespace content {

namespace {

constexpr engine::Color kFullColor{1.f, 0.85f, 0.2f, 1.f};
// The praise banner's centre under the screen's middle (reference pixels): its 260 px band clears
// the wave-cleared text there.
constexpr float kPraiseBelowCentre = -300.f;
constexpr engine::Color kAmmoColor{0.6f, 1.f, 0.6f, 1.f};

// Only the difference between two calls matters: FeedWarBar takes the count at a wave's start and
// compares it at the end. Empty entries count as standing.
int LostBases() {
    if (!BaseManager::HasInstance()) return 0;
    int n = 0;
    for (const auto& b : BaseManager::Instance()->bases) n += b && b->IsDestroyed() ? 1 : 0;
    return n;
}

}  // namespace

void PlayFeedback::LateUpdate() {
    FeedStackBar();
    FeedWarBar();
    FeedTurrets();
}

// The order inside matters: the bar appears before its first value is sent, and an emptied pile
// still sends its 0 before the bar is hidden, because stackShown_ is cleared only afterwards.
void PlayFeedback::FeedStackBar() {
    UiStackBar* bar = stackBar.get();
    CharacterHandler* player =
        GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
    if (!bar || !player) return;
    const bool playing = GameManager::CurrentState() == GameStates::Gameplay;
    const int pile = playing ? player->GetStackCount() : 0;
    const int limit = player->stackLimit();
    // Keeps the bar's range at 1 or more when the player has no limit.
    bar->MaxLimit = static_cast<float>(limit > 0 ? limit : 1);
    if (pile > 0 && !stackShown_) {
        stackShown_ = true;
        bar->isActive = true;
        bar->Appear(false, 0.f);
    }
    if (pile != lastPile_ && stackShown_) UiStackBar::UpdateBar(static_cast<float>(pile));
    if (pile == 0 && stackShown_) {
        stackShown_ = false;
        bar->isActive = false;
        bar->Disappear(false, 0.f);
    }
    // Fires on the crossing only. With a limit of 10, going from 9 to 10 shows the text and
    // staying at 10 does not; dropping to 8 and filling up again shows it once more.
    if (playing && limit > 0 && pile >= limit && lastPile_ < limit) {
        KorvelFloatingText::TextAt(player->transform()->position() + glm::vec3(0.f, 2.9f, 0.f),
                                   GameTexts::Get(FullText), kFullColor);
    }
    lastPile_ = pile;
}

void PlayFeedback::FeedWarBar() {
    UiWarBar* bar = warBar.get();
    EnemyForest* forest =
        BaseManager::HasInstance() ? BaseManager::Instance()->GetEnemyForest() : nullptr;
    if (!bar) return;
    const bool playing = GameManager::CurrentState() == GameStates::Gameplay;
    const int remaining = forest && playing ? forest->totalWaveEnemyCount : 0;
    // A negative warBarHideIn_ means that no hiding is pending. Leaving Gameplay cuts the linger
    // short.
    if (warBarHideIn_ >= 0.f) {
        warBarHideIn_ -= engine::Time::deltaTime();
        if (warBarHideIn_ < 0.f || !playing) {
            warBarHideIn_ = -1.f;
            bar->isActive = false;
            bar->Disappear(!playing, 0.f);
        }
    }
    // The rise from zero marks a new wave. It also cancels a hide still pending from the wave
    // before, which would otherwise close the bar in mid-battle.
    if (remaining > 0 && lastRemaining_ == 0) {
        // A wave begins: the bar starts empty against the wave's count.
        waveTotal_ = remaining;
        lostBasesAtWaveStart_ = LostBases();
        warBarHideIn_ = -1.f;
        bar->MaxLimit = static_cast<float>(waveTotal_);
        bar->isActive = true;
        bar->Appear(false, 0.f);
    }
    if (remaining > waveTotal_) {  // a wave that grew while it ran
        waveTotal_ = remaining;
        bar->MaxLimit = static_cast<float>(waveTotal_);
    }
    // Shows the beaten part: a wave of 20 with 15 left sends 5. This has to run before waveTotal_
    // is cleared below, so that the last kill still sends the full 20.
    if (remaining != lastRemaining_ && waveTotal_ > 0 && bar->isActive) {
        UiWarBar::UpdateBar(static_cast<float>(waveTotal_ - remaining));
    }
    if (remaining == 0 && lastRemaining_ > 0) {
        // The wave is over: beaten, unless a base fell on the way (its fall kills the field).
        if (playing && LostBases() == lostBasesAtWaveStart_) PerfectText::Show("");
        warBarHideIn_ = warBarLinger;
        waveTotal_ = 0;
    }
    lastRemaining_ = remaining;
}

void PlayFeedback::FeedTurrets() {
    if (!BaseManager::HasInstance()) return;
    // The turrets of the level, in the bases' order; a new one joins at its current ammunition.
    std::size_t i = 0;
    for (const auto& b : BaseManager::Instance()->bases) {
        if (!b) continue;
        for (const auto& t : b->turrets) {
            BaseTurret* turret = t.get();
            if (!turret) continue;
            // The list is matched by position. If A, B, C becomes A, C, the second slot no longer
            // fits: everything from there on is dropped, and C rejoins at its present count, so no
            // text appears for it this frame.
            if (i >= turrets_.size() || turrets_[i].turret.get() != turret) {
                turrets_.resize(i);
                turrets_.push_back({turret, turret->AmmoCount});
            }
            TurretAmmo& seen = turrets_[i++];
            // Only a rise is announced, so 5 to 8 gives "+3", while shots fired just lower the
            // stored count. An inactive turret is tracked silently and does not announce old gains
            // when it comes back.
            if (turret->AmmoCount > seen.ammo && turret->gameObject()->activeInHierarchy()) {
                KorvelFloatingText::TextAt(
                    turret->transform()->position() + glm::vec3(0.f, 2.4f, 0.f),
                    "+" + std::to_string(turret->AmmoCount - seen.ammo), kAmmoColor);
            }
            seen.ammo = turret->AmmoCount;
        }
    }
    // Drops the entries left over when the level now has fewer turrets.
    turrets_.resize(i);
}

// Each widget is built only if its parent exists, but the component is always created. The pile's
// bar hangs on the `player` given here, while the feeding reads the player from GameManager.
PlayFeedback* BuildPlayFeedback(engine::World& world, const ScreenObjects& screens,
                                CharacterHandler* player) {
    engine::Transform* hud = screens.hudArea ? screens.hudArea->transform() : nullptr;
    UiStackBar* stack = player ? BuildStackBar(world, player->transform()) : nullptr;
    UiWarBar* war = hud ? BuildWarBar(world, hud) : nullptr;
    if (hud) {
        // Below the screen's middle, where "WAVE CLEARED" stands at the same moment: one on
        // top of the other read as a single garbled word.
        PerfectText* praise = BuildPerfectTextBanner(world, hud);
        if (auto* rect = praise->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.f, kPraiseBelowCentre});
    }
    if (screens.mainMenuPanel) {
        BuildLevelLabel(world, screens.mainMenuPanel->transform(), {0.f, -530.f}, 64.f);
    }
    if (hud && player) {
        // The developers' currency panel; its flights start high over the player's head,
        // clear of the player's own reach for coins.
        engine::GameObject* start = world.CreateGameObject("TestCurencyStart", player->transform());
        start->transform()->SetLocalPosition({0.f, 4.5f, 0.f});
        BuildTestCurencyPanel(world, hud, start->transform());
    }
    AddPressFeedbackToButtons(screens.canvas);
    // Opened before the component is added and alive until the return, so both bars are assigned
    // within the batch.
    engine::ActivationBatch batch;
    auto* feedback = world.CreateGameObject("PlayFeedback")->AddComponent<PlayFeedback>();
    feedback->stackBar = stack;
    feedback->warBar = war;
    return feedback;
}

}  // namespace content
