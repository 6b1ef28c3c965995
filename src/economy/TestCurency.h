// A developer's panel for trying the currencies out: for each of the three currencies, one
// button per route a credit can take — booked at once, an interface sprite flying from
// coinStartPosition, a particle burst or a world object taken from the pool and placed at
// coinStartPosition — each adding testCurrency. Built into the battle read-outs and shown only
// in developer mode, with a counter of its own for each currency that has none on screen.
#pragma once

#include <vector>

#include "economy/CurrencyTypes.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class TestCurency : public engine::Component {
    LW_COMPONENT(TestCurency)

    enum class Route { Instant = 0, Flow = 1, Particle = 2, Object = 3 };

    double testCurrency = 25.0;
    // Where the flights start (a point in the world in front of the camera).
    engine::Ref<engine::Transform> coinStartPosition;

    // One credit of testCurrency of `type` by `route`.
    void Add(CurrencyType type, Route route);

    // The buttons named "Test<Currency><Route>" under this object call Add.
    void Awake() override;

    // "TestCoinParticle" and so on.
    static std::string ButtonName(CurrencyType type, Route route);

private:
    std::vector<engine::Subscription> clicks_;
};

// The panel under `hudArea` (left edge, half way down), active only when developer mode is on
// as the game scene loads, with its own Money and Diamond counters; the flights start at
// `coinStartPosition`.
TestCurency* BuildTestCurencyPanel(engine::World& world, engine::Transform* hudArea,
                                   engine::Transform* coinStartPosition);
