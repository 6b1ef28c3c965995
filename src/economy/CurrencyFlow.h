// A credit flying as a sprite on the interface canvas, from the place of the earning to its
// counter, swerving to one side on the way. Pooled; the counter that starts it receives the
// amount when it lands (about 0.7 s with the default settings), and it goes back to the pool
// once its sparkle has faded.
#pragma once

#include "economy/CurrencyTypes.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "toolkit/pool/PoolableObject.h"

namespace engine {
class ParticleSystem;
class RectTransform;
}  // namespace engine
class UiCurrency;

class CurrencyFlow : public PoolableObject {
    LW_COMPONENT(CurrencyFlow)

    enum class AnimationType { Standard = 0, Delayed = 1 };

    // --- settings ---------------------------------------------------------------------------
    // The child that carries the visible sprite and is swerved.
    engine::Ref<engine::RectTransform> distortionRoot;
    engine::Ref<engine::ParticleSystem> sparkleParticle;
    // The ease of the swerve over the flight: rising and falling back to 0 bulges the path.
    engine::AnimationCurve distortionCurve =
        engine::AnimationCurve{{0.f, 0.f, 0.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, 0.f}};
    float distortionMax = 100.f;  // largest sideways offset, canvas units
    float duration = 0.5f;        // flight time, seconds

    // --- run time ----------------------------------------------------------------------------
    double value = 0.0;
    engine::Ref<UiCurrency> uiCoinPanel;

    // Starts the flight from the canvas point of worldPosition to uiCoinPanel's flow target.
    void FlowSprite(const glm::vec3& worldPosition, double value, UiCurrency* uiCoinPanel,
                    CurrencyType currencyType, AnimationType animationType);

    bool IsBooked() const { return isBooked_; }

    void CleanUp() override;

private:
    engine::Routine FlowRoutine();
    void Book();

    CurrencyType currencyType_ = CurrencyType::Coin;
    bool inFlight_ = false;  // handed a value that is not booked yet
    bool isBooked_ = false;
};
