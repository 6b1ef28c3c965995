// What the content code calls to put the economy into the game: the three managers of the
// game scene, the pool templates of the currency flights, and currency counters on a canvas.
//
//   auto economy = LoadEconomyData(LASTWALL_DATA_DIR);   // on failure: economy.error, exit 2
//   AddCurrencyFlightTemplates(world, *pooler, economy.value->currencies);  // before its Awake
//   BuildEconomy(world, *gameScene, *economy.value);
//   BuildCurrencyCounter(world, hudRoot, {});
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "economy/CurrencyTypes.h"
#include "economy/EconomyData.h"

namespace engine {
class Scene;
class Transform;
class World;
}  // namespace engine
class ObjectPooler;
class UiCurrency;

// CurrencyManager, PermaUpgradeManager and CoinManager in `scene`, their settings in place
// before they wake.
void BuildEconomy(engine::World& world, engine::Scene& scene, const EconomyData& data);

// For every currency, the templates its flights are pooled under (an interface sprite, a coin
// object with its CoinHandler, a particle burst), inactive under the pooler and listed in its
// ItemsToPool. The pool reads that list when it wakes, so call this inside the activation
// batch that creates the pooler. Templates already listed under the same name are kept.
void AddCurrencyFlightTemplates(engine::World& world, ObjectPooler& pooler,
                                const CurrencyData& data);

struct CurrencyCounterSettings {
    std::string name = "CoinCounter";
    CurrencyType currencyType = CurrencyType::Coin;
    CurrencyPanelType panelType = CurrencyPanelType::Regular;
    CurrencyAnimationType animationType = CurrencyAnimationType::Flow;
    bool abbrivate = true;
    bool useSpecialFormat = false;
    std::string iconSprite = "coin";
    // Where it sits on its parent: by default the upper right corner, level with the coin
    // drone's read-out on the left, clear of the health bars.
    glm::vec2 anchor{1.f, 1.f};
    glm::vec2 pivot{1.f, 0.5f};
    glm::vec2 anchoredPosition{-40.f, -260.f};
};

// A counter (icon, number, fade group) under `parent`, which must be on a canvas. Flights
// land on the icon and fly under `parent`.
UiCurrency* BuildCurrencyCounter(engine::World& world, engine::Transform* parent,
                                 const CurrencyCounterSettings& settings);
