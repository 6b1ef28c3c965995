#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "app/bot/BotView.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "bases/WallController.h"
#include "bases/WallRepairSensor.h"
#include "characters/CharacterHandler.h"
#include "drones/CoinDroneBase.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/PlayerUpgradePanel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialPointer.h"

namespace bot {
namespace {

// Frames between two tries of a drag that leaves the turret, and of a tap on the wave button.
constexpr int kLeaveRetryFrames = 40;
constexpr int kWaveRetryFrames = 60;
// Frames an open panel is left to settle before each tap on it.
constexpr int kPanelSettleFrames = 20;
// After a panel is put away the desks are left alone this long.
constexpr int kDeskRestFrames = 600;
// At a factory, the pile is taken away after this long without a new box.
constexpr int kFactoryPatienceFrames = 90;
// A pad that takes no coin for this long is passed over for kShunFrames.
constexpr int kPadPatienceFrames = 300;
constexpr int kShunFrames = 3600;
// A wave that is alive with no zombie on the field for this long is treated as over for the
// chores (a wave that never ends must not hold the bot in its turret).
constexpr int kEmptyWaveFrames = 600;
// Standing on a gun this long without mounting it, the bot steps off for this long.
constexpr int kBoardPatienceFrames = 20;
constexpr int kStepOffFrames = 30;
// Coins on the ground worth waking the drone for.
constexpr int kCoinsWorthTheDrone = 3;

engine::Transform* TutorialArrow() {
    return TutorialPointer::HasInstance() ? TutorialPointer::Instance()->targetPoint.get()
                                          : nullptr;
}

}  // namespace

BotPlayer::BotPlayer(BotHands& hands, const BotSettings& settings)
    : hands_(hands), settings_(settings), random_(settings.seed), aim_(settings_, random_) {}

void BotPlayer::Reset() {
    hands_.Lift();
    aim_.Forget();
    doing_.clear();
    paying_.clear();
    leaveRetryAt_ = waveRetryAt_ = panelSettle_ = deskRestUntil_ = emptyWaveFrames_ = 0;
    shunUntil_.clear();
    standingFor_.clear();
    detourUntil_ = stuckCheckAt_ = waitingForWave_ = factoryWait_ = lastPile_ = 0;
    boardWait_ = stepOffUntil_ = 0;
}

glm::vec3 BotPlayer::Position() const {
    CharacterHandler* p = BotView::Player();
    return p ? p->transform()->position() : glm::vec3(0.f);
}

bool BotPlayer::Calm() const {
    return !BotView::InBattle() || emptyWaveFrames_ > kEmptyWaveFrames;
}

void BotPlayer::Tick(double now) {
    ++frame_;
    emptyWaveFrames_ =
        BotView::InBattle() && BotView::LiveZombies() == 0 ? emptyWaveFrames_ + 1 : 0;
    hands_.Tick();
    paying_.clear();
    CharacterHandler* player = BotView::Player();
    if (!player) return;
    if (BotView::RunningAway()) {
        // The base fell: the character runs back to the next one on its own.
        hands_.Lift();
        aim_.Forget();
        Do("retreat");
        return;
    }
    BaseController* base = BotView::Base();
    if (!base) {
        hands_.Lift();
        Do("between bases");
        return;
    }
    if (BotView::AnyPanelShown()) {
        HandlePanel();
        return;
    }
    panelSettle_ = 0;
    if (BotView::Mounted()) {
        InTurret(*base, now);
    } else {
        aim_.Forget();
        OnFoot(*base, now);
    }
}

// --- in a turret ------------------------------------------------------------------------------

void BotPlayer::InTurret(BaseController& base, double now) {
    CharacterHandler* player = BotView::Player();
    BaseTurret* turret = player->controlledTurret.get();
    if (hands_.IsDown() && !hands_.IsSwiping()) hands_.Lift();  // the walk that boarded it
    if (!turret) return;
    if (!Calm()) {
        waitingForWave_ = 0;
        // Out of boxes with none on the back: off to fetch more, if there is a factory.
        if (turret->AmmoCount <= 0 && BotView::PileCount() == 0 &&
            BotView::FactoryOf(base, turret->StackType)) {
            Do("leave for boxes");
            Leave();
            return;
        }
        Do("fight");
        aim_.Tick(hands_, *turret, base, now);
        return;
    }
    aim_.Forget();
    // The pile goes into the turret first.
    if (BotView::PileCount() > 0 && BotView::PileType() == turret->StackType && !turret->IsFull()) {
        Do("hand over boxes");
        return;
    }
    if (NextChore(base)) {
        Do("leave the turret");
        Leave();
        return;
    }
    if (BotView::WaveButtonUp()) {
        waitingForWave_ = 0;
        Do("call the wave");
        if (frame_ >= waveRetryAt_ && hands_.Tap(UIEnemyWaveHandler::WaveButtonName)) {
            waveRetryAt_ = frame_ + kWaveRetryFrames;
        }
        return;
    }
    // No wave button: the tutorial may be holding it back until its arrow is followed.
    ++waitingForWave_;
    Do("wait for the wave button");
    if (waitingForWave_ > 120 && TutorialArrow() && !BotView::TutorialFinished()) Leave();
}

void BotPlayer::Leave() {
    if (frame_ < leaveRetryAt_ || hands_.IsSwiping()) return;
    hands_.Swipe({0.f, -2.f}, 10);
    leaveRetryAt_ = frame_ + kLeaveRetryFrames;
}

// --- on foot ----------------------------------------------------------------------------------

void BotPlayer::OnFoot(BaseController& base, double) {
    if (hands_.IsSwiping()) return;
    BaseTurret* main = MainTurret(base);
    if (!Calm()) {
        if (!main) {
            Do("stand back");
            GoTo(base.PlayerStartPoint() ? base.PlayerStartPoint()->position() : Position());
            return;
        }
        if (main->AmmoCount > 0 ||
            (BotView::PileCount() > 0 && BotView::PileType() == main->StackType)) {
            Do("board the turret");
            Board(*main);
        } else {
            Do(std::string("fetch ") + ToString(main->StackType));
            if (!Supply(base, *main)) GoTo(main->transform()->position());
        }
        return;
    }
    if (std::optional<Chore> chore = NextChore(base)) {
        DoChore(base, *chore);
        return;
    }
    if (main) {
        Do("board the turret");
        Board(*main);
    }
}

std::optional<BotPlayer::Chore> BotPlayer::NextChore(BaseController& base) const {
    // A wall mends only while no wave is alive.
    if (!BotView::InBattle() && WallNeedsRepair(base)) {
        if (auto spot = RepairSpot(base)) return Chore{Chore::Repair, *spot, nullptr, {}};
    }
    if (ShouldWakeDrone(base)) {
        return Chore{Chore::WakeDrone, base.coinDroneBase->transform()->position(), nullptr, {}};
    }
    CoinDroneBase* pad = base.coinDroneBase.get();
    const bool droneCanFly = pad && !(pad->status && pad->status->IsDestroyed());
    if (!droneCanFly) {
        std::vector<glm::vec3> coins = BotView::CoinsOnGround(base);
        if (!coins.empty()) {
            const glm::vec3 at = Position();
            auto nearest = std::min_element(coins.begin(), coins.end(),
                                            [&](const glm::vec3& a, const glm::vec3& b) {
                                                return BotView::Flat(a, at) < BotView::Flat(b, at);
                                            });
            return Chore{Chore::PickCoins, *nearest, nullptr, {}};
        }
    }
    std::set<std::string> shunned;
    for (const auto& [item, until] : shunUntil_) {
        if (frame_ < until) shunned.insert(item);
    }
    if (std::optional<Purchase> buy = BotShop::Next(base, BotView::Coins(), shunned)) {
        const bool desk = buy->kind == BuyKind::BaseDesk || buy->kind == BuyKind::PlayerDesk;
        if (!desk || frame_ >= deskRestUntil_) return Chore{Chore::Buy, buy->where, nullptr, *buy};
    }
    if (BaseTurret* main = MainTurret(base); main && NeedsBoxes(*main, false)) {
        return Chore{Chore::Supply, main->transform()->position(), main, {}};
    }
    if (BaseTurret* helper = HelperTurret(base); helper && NeedsBoxes(*helper, true)) {
        return Chore{Chore::Supply, helper->transform()->position(), helper, {}};
    }
    if (!BotView::TutorialFinished() && !BotView::WaveButtonUp()) {
        if (engine::Transform* arrow = TutorialArrow()) {
            if (BotView::Flat(arrow->position(), Position()) > 0.8f) {
                return Chore{Chore::FollowArrow, arrow->position(), nullptr, {}};
            }
        }
    }
    return std::nullopt;
}

void BotPlayer::DoChore(BaseController& base, const Chore& chore) {
    switch (chore.kind) {
        case Chore::Repair:
            Do("repair the wall");
            GoTo(chore.where, 0.5f);
            break;
        case Chore::WakeDrone:
            Do("wake the coin drone");
            GoTo(chore.where, 0.5f);
            break;
        case Chore::PickCoins:
            Do("pick up coins");
            GoTo(chore.where, 0.2f);
            break;
        case Chore::Buy:
            Do("buy " + chore.purchase.item);
            // Pads take coins while the player stands still with the finger off the glass;
            // what leaves the purse on the pad is booked on the item.
            if (GoTo(chore.where, 0.5f)) {
                // Standing on it: the coins should start to go. A pad that takes none is left.
                const double coins = BotView::Coins();
                if (standingFor_ != chore.purchase.item || coins < coinsOnArrival_) {
                    standingFor_ = chore.purchase.item;
                    standingSince_ = frame_;
                    coinsOnArrival_ = coins;
                } else if (frame_ - standingSince_ > kPadPatienceFrames) {
                    shunUntil_[chore.purchase.item] = frame_ + kShunFrames;
                    standingFor_.clear();
                }
            }
            if (BotView::Flat(chore.where, Position()) < 2.f) paying_ = chore.purchase.item;
            break;
        case Chore::Supply:
            Do(std::string("supply ") + ToString(chore.turret->StackType));
            if (!Supply(base, *chore.turret)) GoTo(chore.where);
            break;
        case Chore::FollowArrow:
            Do("follow the arrow");
            GoTo(chore.where, 0.5f);
            break;
    }
}

// --- boxes ------------------------------------------------------------------------------------

bool BotPlayer::Supply(BaseController& base, BaseTurret& turret) {
    const StackType kind = turret.StackType;
    const int pile = BotView::PileCount();
    AmmoFactory* factory = BotView::FactoryOf(base, kind);
    if (pile > 0 && BotView::PileType() != kind) {
        // Boxes of another kind: into a turret that takes them.
        for (BaseTurret* t : BotView::TurretsOf(base)) {
            if (t->StackType == BotView::PileType() && !t->IsFull()) {
                if (t->IsAITurret) {
                    GoTo(t->transform()->position(), 0.8f);
                } else {
                    Board(*t);
                }
                return true;
            }
        }
        return false;
    }
    const bool atFactory =
        factory && factory->CarrierAIStopPoint &&
        BotView::Flat(factory->CarrierAIStopPoint->position(), Position()) < 1.2f;
    if (pile > lastPile_) factoryWait_ = 0;
    lastPile_ = pile;
    const bool loading =
        atFactory && pile < BotView::PileLimit() && factoryWait_ < kFactoryPatienceFrames;
    if (pile == 0 || loading) {
        if (!factory || !factory->CarrierAIStopPoint) return false;
        if (GoTo(factory->CarrierAIStopPoint->position(), 0.4f)) ++factoryWait_;
        return true;
    }
    factoryWait_ = 0;
    if (turret.IsAITurret) {
        GoTo(turret.transform()->position(), 0.8f);
    } else {
        Board(turret);
    }
    return true;
}

void BotPlayer::Board(BaseTurret& turret) {
    // Stepping onto the gun mounts it; the boxes on the back go in while on it. A player left
    // standing on the gun it was thrown off (its wall fell) mounts only by stepping on anew.
    if (frame_ < stepOffUntil_) {
        GoTo(stepOff_, 0.3f);
        return;
    }
    const glm::vec3 gun = turret.transform()->position();
    GoTo(gun, 0.1f);
    if (BotView::Flat(gun, Position()) > 1.f) {
        boardWait_ = 0;
        return;
    }
    if (++boardWait_ > kBoardPatienceFrames) {
        boardWait_ = 0;
        stepOff_ = gun - glm::vec3(0.f, 0.f, 2.f);
        stepOffUntil_ = frame_ + kStepOffFrames;
    }
}

BaseTurret* BotPlayer::MainTurret(BaseController& base) const {
    BaseTurret* main = base.baseTurret.get();
    return main && !main->IsDestroyed() && main->IsUsable ? main : nullptr;
}

BaseTurret* BotPlayer::HelperTurret(BaseController& base) const {
    AITurretArea* area = base.aiTurretArea.get();
    if (!area || !area->IsOpened()) return nullptr;
    BaseTurret* t = area->currentTurret.get();
    return t && !t->IsDestroyed() ? t : nullptr;
}

bool BotPlayer::NeedsBoxes(const BaseTurret& turret, bool helper) const {
    // A main turret is filled to three quarters before a wave, a helper's to a half.
    const int boxes = static_cast<int>(turret.Ammos.size());
    const int want = helper ? turret.ammoBoxStackLimit / 2 : turret.ammoBoxStackLimit * 3 / 4;
    return boxes < want;
}

bool BotPlayer::WallNeedsRepair(BaseController& base) const {
    WallController* wall = base.Wall();
    return wall && !base.IsDestroyed() && wall->IsWallDamaged();
}

std::optional<glm::vec3> BotPlayer::RepairSpot(BaseController& base) const {
    WallController* wall = base.Wall();
    if (!wall) return std::nullopt;
    if (auto* sensor = wall->gameObject()->GetComponentInChildren<WallRepairSensor>()) {
        return sensor->transform()->position();
    }
    return std::nullopt;
}

bool BotPlayer::ShouldWakeDrone(BaseController& base) const {
    CoinDroneBase* pad = base.coinDroneBase.get();
    if (!pad || (pad->status && pad->status->IsDestroyed()) || pad->IsCoinDroneAwake())
        return false;
    if (!CoinManager::HasInstance()) return false;
    int lying = 0;
    for (const auto& c : CoinManager::Instance()->coins)
        lying += c && c->gameObject()->activeInHierarchy() ? 1 : 0;
    return lying >= kCoinsWorthTheDrone;
}

// --- panels -----------------------------------------------------------------------------------

void BotPlayer::HandlePanel() {
    hands_.Lift();
    const bool baseDesk = BotView::BasePanelShown();
    const bool opening = baseDesk ? BaseUpgradePanel::Instance()->isOpening()
                                  : PlayerUpgradePanel::Instance()->isOpening();
    Do(baseDesk ? "base upgrades" : "player upgrades");
    if (opening || ++panelSettle_ < kPanelSettleFrames) return;
    panelSettle_ = 0;
    if (std::optional<UpgradeType> type = BotShop::UpgradeToBuy(baseDesk, BotView::Coins())) {
        paying_ = BotShop::ItemName(*type);
        if (hands_.Tap(BotShop::ButtonName(*type))) return;
    }
    hands_.Tap(baseDesk ? "BaseUpgradeHiddenButton" : "PlayerUpgradeHiddenButton");
    deskRestUntil_ = frame_ + kDeskRestFrames;
}

// --- walking ----------------------------------------------------------------------------------

bool BotPlayer::GoTo(const glm::vec3& point, float near) {
    const glm::vec3 at = Position();
    if (BotView::Flat(at, point) <= near) {
        hands_.Lift();
        detourUntil_ = 0;
        return true;
    }
    // Stuck against something: a short sidestep, then on again.
    if (frame_ >= stuckCheckAt_) {
        if (hands_.IsDown() && frame_ >= detourUntil_ && BotView::Flat(at, stuckFrom_) < 0.3f) {
            glm::vec3 d = point - at;
            d.y = 0.f;
            const glm::vec3 side =
                glm::normalize(glm::vec3(-d.z, 0.f, d.x) + glm::vec3(1e-4f, 0.f, 0.f));
            detour_ = at + side * (random_.Signed() >= 0.f ? 2.5f : -2.5f) -
                      glm::normalize(d + glm::vec3(1e-4f)) * 1.f;
            detourUntil_ = frame_ + 40;
        }
        stuckFrom_ = at;
        stuckCheckAt_ = frame_ + 60;
    }
    hands_.Walk(at, frame_ < detourUntil_ ? detour_ : point);
    return false;
}

}  // namespace bot
