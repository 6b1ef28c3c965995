/*
 * Runs a pooled coin through idle motion, collection flight and reset. Collect hands the coin to a
 * speed-based tween whose completion books the amount and deactivates the object, while CleanUp
 * does the booking if the flight is cut short. Both go through Book, where isCollecting_ and
 * isBooked_ make sure that the first one adds the amount and the other finds nothing to do.
 */
#include "economy/CurrencyFlowObject.h"

#include <glm/gtc/quaternion.hpp>

#include "economy/CurrencyManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

void CurrencyFlowObject::Init() {
    PoolableObject::Init();
    // Init runs twice for a fresh coin (hand-out and Start): never stack the idle tweens.
    rotateTween.Kill();
    levitateTween.Kill();
    switch (rotationType) {
        case RotationType::None:
            transform()->SetEulerAngles(startRotation);
            break;
        case RotationType::Partial:
            // Starting at -30 centres the swing on zero, since a 60 degree punch peaks at -30 + 60
            // = 30.
            transform()->SetEulerAngles(glm::vec3(0.f, -30.f, 0.f));
            rotateTween =
                engine::Tween::PunchRotation(transform(), glm::vec3(0.f, 60.f, 0.f), 2.f, 0, 0.f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1);
            break;
        case RotationType::Always:
            // Speed-based, so rotationSpeed counts as degrees per second: at 12 a full turn takes
            // 360 / 12 = 30 s. The linear ease hides the seam between loops.
            rotateTween = engine::Tween::Rotate(transform(), glm::vec3(0.f, 360.f, 0.f),
                                                rotationSpeed, engine::RotateMode::FastBeyond360)
                              .SetRelative()
                              .SetSpeedBased()
                              .SetEase(engine::Ease::Linear)
                              .SetLoops(-1);
            break;
    }
    if (canLevitate && visual) {
        levitateTween =
            engine::Tween::PunchPosition(visual.get(), glm::vec3(0.f, levitateAmount, 0.f),
                                         levitateDuration, 0, 1.f)
                .SetEase(engine::Ease::OutCubic)
                .SetLoops(-1);
    }
}

void CurrencyFlowObject::Start() {
    Init();
}

void CurrencyFlowObject::Collect(const glm::vec3& targetPos, int collectAmount) {
    if (isCollecting_) return;  // one flight, one booking
    isCollecting_ = true;
    isBooked_ = false;
    collectAmount_ = collectAmount;

    // The idle tweens must end before the child is centred, or a running bob would move it away
    // again.
    rotateTween.Kill();
    levitateTween.Kill();
    if (visual) visual->SetLocalPosition(glm::vec3(0.f));
    // The tween carries the coin now; a falling body would fight it.
    if (engine::Rigidbody* body = rb.get()) {
        // Remembered for CleanUp, which gives the body its old state back before the next use.
        rbWasKinematic_ = body->isKinematic();
        body->SetVelocity(glm::vec3(0.f));
        body->SetIsKinematic(true);
    }
    engine::Tween::Scale(transform(), 0.4f, 0.18f);
    engine::Ref<CurrencyFlowObject> self(this);
    // The flight time follows from the distance: 15 units at speed 30 take 0.5 s. The callback
    // holds a Ref and tests it, so a coin that is gone by then is not touched.
    engine::Tween::Move(transform(), targetPos, static_cast<float>(speed))
        .SetSpeedBased()
        .OnComplete([self] {
            if (CurrencyFlowObject* coin = self.get()) {
                coin->Book();
                coin->Deactivate();
            }
        });
}

void CurrencyFlowObject::Book() {
    // An idle coin credits nothing when it is cleaned up. The flag is set before the credit, so a
    // listener that recalls the coin during CurrencyAdd cannot book it again.
    if (!isCollecting_ || isBooked_) return;
    isBooked_ = true;
    CurrencyManager::CurrencyAdd(collectAmount_, currencyType);
}

void CurrencyFlowObject::CollectCoin() {
    CurrencyManager::CurrencyAddObject(amount, transform(), currencyType);
}

void CurrencyFlowObject::AddForce() {
    if (engine::Rigidbody* body = rb.get()) {
        const float up = engine::Random::Range(2.f, 4.f);  // drawn first, as it always was
        glm::vec3 hop(engine::Random::Range(-3.f, 3.f), up, 0.f);
        body->AddForce(hop, engine::ForceMode::VelocityChange);
    }
}

void CurrencyFlowObject::CleanUp() {
    PoolableObject::CleanUp();
    engine::Tween::KillByTarget(gameObject());
    rotateTween.Kill();
    levitateTween.Kill();
    // Recalled mid-flight (a scene reload): the coin was collected, so it is booked now.
    Book();
    // rbWasKinematic_ is only meaningful after Collect, so this has to run before isCollecting_ is
    // cleared below.
    if (isCollecting_) {
        if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(rbWasKinematic_);
    }
    if (engine::Rigidbody* body = rb.get()) body->SetVelocity(glm::vec3(0.f));
    isCollecting_ = false;
    isBooked_ = false;
    collectAmount_ = 0;
    transform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    transform()->SetLocalScale(glm::vec3(1.f));
    if (visual) visual->SetLocalPosition(glm::vec3(0.f));
}
