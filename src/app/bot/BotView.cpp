/*
 * Answers the bot's questions by asking the game's singletons and the loaded level at the moment
 * of the call. Questions about the player go through Player() and the battle check goes through
 * Forest(), so a missing player or nest turns into null, false, zero or StackType::None there. Of
 * the scene's objects only the nest and the bases are remembered between calls, in function
 * statics tied to the level's instance id. The pointers handed out belong to the scene, so a
 * caller should ask again rather than hold them from frame to frame.
 */
#include "app/bot/BotView.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "characters/CharacterHandler.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradePanel.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TypeSieve.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialManager.h"

namespace bot {

GameStates BotView::State() {
    return GameManager::CurrentState();
}

CharacterHandler* BotView::Player() {
    return GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
}

Level* BotView::LoadedLevel() {
    return LevelManager::HasInstance() ? LevelManager::Instance()->loadedLevel() : nullptr;
}

BaseController* BotView::Base() {
    CharacterHandler* p = Player();
    return p ? p->CurrentBase() : nullptr;
}

// The nest and the bases are looked up once per level: a walk over the whole level each frame
// would cost the bot more than the game's own frame.
EnemyForest* BotView::Forest() {
    static uint64_t levelId = 0;
    static engine::Ref<EnemyForest> forest;
    Level* level = LoadedLevel();
    if (!level) return nullptr;
    // The instance id tells a newly loaded level from the last one. An empty reference also starts
    // a new search, so a nest that turns up later in the same level is still found.
    if (level->GetInstanceID() != levelId || !forest) {
        levelId = level->GetInstanceID();
        forest = level->gameObject()->GetComponentInChildren<EnemyForest>(true);
    }
    return forest.get();
}

std::vector<BaseController*> BotView::Bases() {
    static uint64_t levelId = 0;
    static std::vector<engine::Ref<BaseController>> bases;
    Level* level = LoadedLevel();
    if (!level) return {};
    // One dead reference makes the whole list stale, and so does an empty list. The bases are then
    // collected anew instead of patched, which keeps them in the order the level yields them.
    const bool stale =
        bases.empty() || std::any_of(bases.begin(), bases.end(), [](const auto& b) { return !b; });
    if (level->GetInstanceID() != levelId || stale) {
        levelId = level->GetInstanceID();
        bases.clear();
        for (BaseController* b :
             level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
            bases.emplace_back(b);
        }
    }
    // The caller gets its own list of plain pointers, so a later rebuild of the cache does not
    // change a list already handed out.
    std::vector<BaseController*> out;
    for (const auto& b : bases) {
        if (b) out.push_back(b.get());
    }
    return out;
}

bool BotView::InBattle() {
    EnemyForest* forest = Forest();
    return forest && forest->IsInBattle();
}

bool BotView::WaveButtonUp() {
    if (!UIEnemyWaveHandler::HasInstance()) return false;
    UIEnemyWaveHandler* wave = UIEnemyWaveHandler::Instance();
    // A button that is still active while it closes does not count as up, hence the last test.
    return wave->startButton && wave->startButton->IsInteractable() &&
           wave->startButton->gameObject()->activeInHierarchy() && !wave->isButtonClosing;
}

double BotView::Coins() {
    return CurrencyManager::HasInstance() ? CurrencyManager::GetAmount(CurrencyType::Coin) : 0.0;
}

bool BotView::Mounted() {
    CharacterHandler* p = Player();
    return p && p->CurrentState() == CharacterHandler::States::UseGun;
}

bool BotView::RunningAway() {
    CharacterHandler* p = Player();
    // Either sign is enough: the flag on the player or the state itself.
    return p && (p->isPlayerRunningAway || p->CurrentState() == CharacterHandler::States::RunAway);
}

int BotView::PileCount() {
    CharacterHandler* p = Player();
    return p ? p->GetStackCount() : 0;
}

int BotView::PileLimit() {
    CharacterHandler* p = Player();
    return p ? p->stackLimit() : 0;
}

StackType BotView::PileType() {
    CharacterHandler* p = Player();
    // The player's currentStackType is only trusted while there is at least one box on the pile;
    // an empty pile reports None whatever the field holds.
    return p && p->GetStackCount() > 0 ? p->currentStackType : StackType::None;
}

AmmoFactory* BotView::FactoryOf(BaseController& base, StackType type) {
    static const engine::TypeSieve<AmmoFactory> sieve;
    std::vector<AmmoFactory*> factories;
    sieve.AllInChildren(*base.gameObject(), factories);
    for (AmmoFactory* f : factories) {
        // A factory without a BuildingStatus counts as standing. The first match wins when a base
        // has several of one kind.
        if (f->StackType() == type && !(f->status && f->status->IsDestroyed())) return f;
    }
    return nullptr;
}

std::vector<BaseTurret*> BotView::TurretsOf(BaseController& base) {
    std::vector<BaseTurret*> out;
    BaseTurret* main = base.baseTurret.get();
    if (main && !main->IsDestroyed()) out.push_back(main);
    static const engine::TypeSieve<BaseTurret> sieve;
    std::vector<BaseTurret*> turrets;
    sieve.AllInChildren(*base.gameObject(), turrets);
    for (BaseTurret* t : turrets) {
        // The main turret was already put in front, so it is passed over here; otherwise it would
        // be listed twice when it is also a child of the base.
        if (t != main && !t->IsDestroyed()) out.push_back(t);
    }
    return out;
}

std::vector<EnemyController*> BotView::ZombiesByDistance(const glm::vec3& from) {
    std::vector<EnemyController*> out;
    if (!EnemyManager::HasInstance()) return out;
    for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
        // The list can hold empty references and zombies that are already dying. Inactive ones are
        // dropped here too, which LiveZombies does not do, so its count can be higher than this
        // list is long.
        if (e && e->CurrentState() != EnemyController::States::Die &&
            e->gameObject()->activeInHierarchy()) {
            out.push_back(e.get());
        }
    }
    // Ties are broken on the order the manager keeps, so the choice is the same every run.
    std::stable_sort(out.begin(), out.end(), [&](EnemyController* a, EnemyController* b) {
        return Flat(a->transform()->position(), from) < Flat(b->transform()->position(), from);
    });
    return out;
}

int BotView::LiveZombies() {
    if (!EnemyManager::HasInstance()) return 0;
    int n = 0;
    for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
        // The conditional covers the whole "e && ..." test, so an empty reference or a dying
        // zombie adds 0.
        n += e && e->CurrentState() != EnemyController::States::Die ? 1 : 0;
    }
    return n;
}

std::vector<glm::vec3> BotView::CoinsOnGround(BaseController& base) {
    std::vector<glm::vec3> out;
    if (!CoinManager::HasInstance()) return out;
    const glm::vec3 centre = base.transform()->position();
    for (const auto& c : CoinManager::Instance()->coins) {
        // Coins already targeted or flying to a drone are on their way to being collected, so
        // walking to them would be wasted.
        if (!c || !c->gameObject()->activeInHierarchy() || c->IsTargeted() ||
            c->IsFlyingToDrone()) {
            continue;
        }
        // The limits are half-widths, measured from the base along the world axes and not turned
        // with it. With the centre at x = 10, a coin at x = 22.5 is 12.5 away and counts, while
        // one at x = 23 is exactly 13 away and does not.
        const glm::vec3 p = c->transform()->position();
        // The yard is about 24 m across and 28 m deep around its centre.
        if (std::abs(p.x - centre.x) < 13.f && std::abs(p.z - centre.z) < 14.f) out.push_back(p);
    }
    return out;
}

bool BotView::BasePanelShown() {
    return BaseUpgradePanel::HasInstance() && BaseUpgradePanel::Instance()->IsShown();
}

bool BotView::PlayerPanelShown() {
    return PlayerUpgradePanel::HasInstance() && PlayerUpgradePanel::Instance()->IsShown();
}

bool BotView::AnyPanelShown() {
    return BasePanelShown() || PlayerPanelShown();
}

bool BotView::TutorialFinished() {
    return TutorialManager::IsTutorialFinished();
}

TutorialStates BotView::TutorialStep() {
    return TutorialManager::CurrentState();
}

// Distance on the ground in metres, with height left out: from (0, 0, 0) to (3, 5, 4) it is 5.
float BotView::Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace bot
