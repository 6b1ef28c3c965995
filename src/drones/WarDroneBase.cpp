/*
 * Sells war drones on a pad, either for coins paid in steps or for a delivered resource item.
 * PayWithCoin adds up paidAmount and saves it after each step, so a part-paid price is picked up
 * again by Start; PayWithResource uses up one item per drone. Both end in SpawnWarDrone, which
 * closes the pad, makes the drone, hands it to the player and counts the sale in the prefs. On a
 * later Start that count closes the pad at once and GiveBackRoutine makes the drones again, until
 * completing the level sets both saved values to zero.
 */
#include "drones/WarDroneBase.h"

#include <fmt/format.h>

#include <algorithm>

#include "bases/BuildingStatus.h"
#include "bases/HelperPayment.h"
#include "characters/BaseStackItem.h"
#include "characters/CharacterHandler.h"
#include "drones/WarDrone.h"
#include "economy/CurrencyManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "toolkit/save/SaveKeys.h"

namespace {

constexpr float kWarDroneBaseGiveBackGap = 2.f;  // seconds between two given-back drones

}  // namespace

void WarDroneBase::Start() {
    payTimer = payInterval;
    payAmount = droneCost * HelperPayment::kStepShare;
    levelCompleteSub_ = GameManager::OnLevelComplete.Subscribe([this] { OnLevelCompleted(); });
    paidAmount = engine::Prefs::GetFloat(SaveKeys::DroneAreaPaidAmount(id), 0.f);
    ShowProgress();
    if (engine::Prefs::GetInt(SaveKeys::DroneAreaSpawnedDroneAmount(id), 0) > 0) {
        // Already sold in this level: closed before any payment can reach it.
        Close();
        StartCoroutine(GiveBackRoutine());
    }
}

void WarDroneBase::OnDestroy() {
    levelCompleteSub_.Reset();
}

void WarDroneBase::OnLevelCompleted() {
    engine::Prefs::SetFloat(SaveKeys::DroneAreaPaidAmount(id), 0.f);
    engine::Prefs::SetInt(SaveKeys::DroneAreaSpawnedDroneAmount(id), 0);
}

bool WarDroneBase::TakesPayments() const {
    if (status && status->IsDestroyed()) return false;
    return isUsable && HelperPayment::IsPaymentAllowed();
}

// Unlike TakesPayments, this leaves out whether payments are allowed at the moment.
bool WarDroneBase::IsLocked() const {
    return !isUsable || (status && status->IsDestroyed());
}

bool WarDroneBase::PlayerStandsOnPad() const {
    const CharacterHandler* player = CharacterHandler::Player();
    const engine::Collider* trigger = collider.get();
    if (!player || !trigger) return false;
    // The trigger is off once the pad is sold; its shape still marks the pad.
    const engine::Bounds area = trigger->bounds();
    const glm::vec3 at = player->transform()->position();
    // Height is ignored: the test uses only x and z, so a player above or below the trigger box
    // still counts as standing on the pad.
    return at.x >= area.min().x && at.x <= area.max().x && at.z >= area.min().z &&
           at.z <= area.max().z;
}

void WarDroneBase::Update() {
    if (!sold_) return;
    const bool show = GameManager::CurrentState() == GameStates::Gameplay && PlayerStandsOnPad();
    // The canvas is touched only when the answer changes, not every frame.
    if (show == soldShown_) return;
    soldShown_ = show;
    if (show) {
        // After a coin sale ShowProgress has left an empty bar and the full price on display, so
        // both are overwritten before the canvas appears.
        if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(1.f);
        if (engine::Label* text = remainingCoinText.get()) text->SetText(GameTexts::Get(SoldText));
    }
    if (engine::Canvas* c = canvas.get()) c->gameObject()->SetActive(show);
}

void WarDroneBase::PayWithCoin() {
    const double balance =
        CurrencyManager::HasInstance() ? CurrencyManager::GetAmount(CurrencyType::Coin) : 0.0;
    const float remaining = remainingAmount();
    float step = 0.f;
    // Three cases, shown for a step of 20: with 12 coins and 50 still to pay, 12 are taken; with
    // plenty of coins and 5 to pay, 5; with plenty of coins and 50 to pay, 20.
    if (balance < payAmount) {
        // What is left in the purse, but never more than is left of the price.
        step = std::min(static_cast<float>(balance), remaining);
        if (step <= 0.f) return;
        paidAmount += step;
    } else if (payAmount > remaining) {
        step = remaining;
        // Set rather than added, so float rounding cannot leave the sum just short of the price
        // and miss the sale check below.
        paidAmount = droneCost;
    } else {
        step = payAmount;
        paidAmount += step;
    }

    if (CurrencyManager::HasInstance()) CurrencyManager::CurrencyAdd(-step, CurrencyType::Coin);
    engine::Prefs::SetFloat(SaveKeys::DroneAreaPaidAmount(id), paidAmount);
    if (CharacterHandler* player = CharacterHandler::Player()) {
        engine::Transform* to = fillImage ? fillImage->transform() : transform();
        player->InstantiatePaymentCoin(to->position());
    }
    ShowProgress();

    if (paidAmount >= droneCost) {
        // A sale, not a fault: logged as information.
        engine::Log("Ödendi");
        // The saved amount already equals the full price here, so the running sum and its saved
        // copy are both cleared, the saved one after SpawnWarDrone has recorded the sale.
        paidAmount = 0.f;
        ShowProgress();
        SpawnWarDrone(true);
        SoundManager::PlaySound(Sounds::Purchase);
        engine::Prefs::SetFloat(SaveKeys::DroneAreaPaidAmount(id), 0.f);
    }
}

// The flag is true for a new sale and false for a drone given back, which the saved count already
// includes: with 2 saved, giving both back with true would raise the count to 4. Returns null when
// there is no template.
WarDrone* WarDroneBase::SpawnWarDrone(bool isDroneAmountIncreaseable) {
    Close();
    WarDrone* drone = nullptr;
    if (WarDrone* tpl = warDroneTemplate.get()) {
        engine::Transform* at = droneSpawnPoint ? droneSpawnPoint.get() : transform();
        engine::GameObject* copy = gameObject()->world()->Instantiate(
            tpl->gameObject(), at->position(), at->rotation(), at);
        copy->SetActive(true);
        drone = copy->GetComponent<WarDrone>();
        ++spawned_;
        if (CharacterHandler* player = CharacterHandler::Player()) player->AddDrone(drone);
    } else {
        engine::LogError("WarDroneBase " + std::to_string(id) + ": no drone template to make.");
    }
    const std::string countKey = SaveKeys::DroneAreaSpawnedDroneAmount(id);
    const int count = engine::Prefs::GetInt(countKey, 0);
    if (isDroneAmountIncreaseable) engine::Prefs::SetInt(countKey, count + 1);
    return drone;
}

void WarDroneBase::Close() {
    sold_ = true;
    // Matches the canvas hidden below, so the next Update sees a change if the player is on the
    // pad and shows the sold text. Calling Close again is harmless.
    soldShown_ = false;
    if (engine::Canvas* c = canvas.get()) c->gameObject()->SetActive(false);
    if (engine::Collider* trigger = collider.get()) trigger->SetEnabled(false);
}

void WarDroneBase::ShowProgress() {
    ForgetRefusal();
    if (engine::Image* fill = fillImage.get()) {
        // A price of zero would divide by zero, so it shows as fully paid.
        fill->SetFillAmount(droneCost > 0.f ? paidAmount / droneCost : 1.f);
    }
    if (engine::Label* text = remainingCoinText.get()) {
        text->SetText(GameTexts::Format("price.remaining", remainingAmount()));
    }
}

engine::Routine WarDroneBase::GiveBackRoutine() {
    // Read once, before the wait: a drone sold while waiting raises the saved count but is not
    // made a second time by this loop.
    const int count = engine::Prefs::GetInt(SaveKeys::DroneAreaSpawnedDroneAmount(id), 0);
    co_await engine::WaitUntil([] { return GameManager::CurrentState() == GameStates::Gameplay; });
    for (int i = 0; i < count; ++i) {
        SpawnWarDrone(false);
        Close();
        // The first drone comes as soon as gameplay starts; three drones appear after about 0, 2
        // and 4 seconds.
        co_await engine::WaitForSeconds(kWarDroneBaseGiveBackGap);
    }
}

// --- the resource path -------------------------------------------------------------------------

glm::vec3 WarDroneBase::GetStackPos() {
    if (stackPoints.empty()) return transform()->position();
    // Each call hands out the next place, so call it once per item. With four points the first
    // four items fill slots 0 to 3 of column 0, and the fifth goes back to slot 0, one spacing
    // higher.
    const int raw = std::clamp(currAmmoPointRaw, 0, static_cast<int>(stackPoints.size()) - 1);
    engine::Transform* slot = stackPoints[static_cast<std::size_t>(raw)].get();
    const glm::vec3 base = slot ? slot->position() : transform()->position();
    const glm::vec3 pos =
        base + glm::vec3(0.f, 1.f, 0.f) * (spawnPointColumnYSpacing * currAmmoPointColumn);
    ++currAmmoPointRaw;
    if (currAmmoPointRaw >= static_cast<int>(stackPoints.size())) {
        currAmmoPointRaw = 0;
        ++currAmmoPointColumn;
    }
    return pos;
}

void WarDroneBase::GiveResource(BaseStackItem* item) {
    if (item) resources.emplace_back(item);
}

void WarDroneBase::PayWithResource() {
    while (!resources.empty() && !resources.back()) resources.pop_back();
    if (resources.empty()) return;
    BaseStackItem* last = resources.back().get();
    resources.pop_back();
    last->Deactivate();
    // Steps the place back, the reverse of GetStackPos: with four points, slot 0 of column 1
    // becomes slot 3 of column 0. At the very first place nothing moves, so the counters do not go
    // negative.
    if (currAmmoPointRaw > 0 || currAmmoPointColumn > 0) {
        --currAmmoPointRaw;
        if (currAmmoPointRaw < 0) {
            currAmmoPointRaw = std::max(0, static_cast<int>(stackPoints.size()) - 1);
            --currAmmoPointColumn;
        }
    }
    // One item buys a whole drone, whatever has been paid in coins.
    SpawnWarDrone(true);
}
