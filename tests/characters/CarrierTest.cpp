// Carriers walking between the factory and the turrets of their base.
#include <glm/geometric.hpp>

#include "support/PayAreaFixture.h"

namespace {

// Measures distance on the ground plane only, so a stop point lifted straight up by 1 m still
// counts as 0 m away.
float CarrierFlat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Adds carrier helpers to the pay area fixture. The helpers dereference carrierArea and factory
// without a null check, so each test calls BuildLevel before using them.
class CarrierTest : public PayAreaTest {
protected:
    // A carrier bought at the area, its area started.
    CharacterHandler* BuyCarrier() {
        world->StepSeconds(0.6f);
        return carrierArea->OpenAI(true);
    }

    glm::vec3 FactoryStop() const { return factory->CarrierAIStopPoint->position(); }
    glm::vec3 Mid() const { return carrierArea->aiMidPoint->position(); }

    // Steps frame by frame for `seconds`, calling `each` after every frame; stops early when
    // it returns true.
    template <class F>
    bool StepUntil(float seconds, F&& each) {
        // The count is truncated at 60 frames to a second: 5 s gives 300 frames, while anything
        // under a sixtieth of a second gives none and returns false without calling `each`.
        const int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            world->StepFrames(1);
            // The condition is tested after the frame, so one that already holds on entry still
            // costs one step.
            if (each()) return true;
        }
        return false;
    }
};

TEST_F(CarrierTest, FirstTripGoesStraightToTheFactoryAndLaterTripsPassTheMidPoint) {
    BuildLevel();
    CharacterHandler* carrier = BuyCarrier();
    ASSERT_NE(carrier, nullptr);
    engine::Ref<CharacterHandler> ref(carrier);
    // Starts far above any real distance, so the first sample replaces it.
    float nearestMidBeforeLoading = 1e9f;
    const bool loaded = StepUntil(5.f, [&] {
        // The sample is taken before the condition is tested, so the position in the loading frame
        // counts as well.
        nearestMidBeforeLoading =
            std::min(nearestMidBeforeLoading, CarrierFlat(ref->transform()->position(), Mid()));
        return ref->GetStackCount() > 0;
    });
    ASSERT_TRUE(loaded) << "never loaded at the factory";
    EXPECT_GT(nearestMidBeforeLoading, 3.f) << "the first trip went by the mid point";

    // Loaded at the stop point to its limit of three, then off to the turret with the least
    // ammunition.
    ASSERT_TRUE(StepUntil(4.f, [&] { return ref->GetStackCount() == 3; }));
    EXPECT_LT(CarrierFlat(ref->transform()->position(), FactoryStop()), 0.5f);
    // No turret holds ammunition yet, so the tie goes to the first one registered.
    BaseTurret* target = turrets[0];
    float nearestMid = 1e9f;
    ASSERT_TRUE(StepUntil(12.f,
                          [&] {
                              nearestMid = std::min(
                                  nearestMid, CarrierFlat(ref->transform()->position(), Mid()));
                              return ref->GetStackCount() == 0;
                          }))
        << "never unloaded; stands at " << ref->transform()->position().x << ", "
        << ref->transform()->position().z << " state " << static_cast<int>(ref->RunningState())
        << " running " << ref->isAIRunning << " v " << ref->rigidbody->velocity().x << ","
        << ref->rigidbody->velocity().z << " kin " << ref->rigidbody->isKinematic();
    // The position is sampled once a frame, hence the 0.1 m of slack on top of the tolerance for
    // reaching a run point.
    EXPECT_LE(nearestMid, CharacterHandler::kRunPointTolerance + 0.1f);
    // Three boxes were carried and each is worth AmmoCountPerBox, so nothing was lost on the way.
    EXPECT_EQ(target->AmmoCount, 3 * target->AmmoCountPerBox);
    EXPECT_EQ(turrets[1]->AmmoCount, 0);

    // Back to the factory through the mid point, and loading again.
    nearestMid = 1e9f;
    // The pile was empty at the end of the last wait, so a count above zero can only come from a
    // new load.
    ASSERT_TRUE(StepUntil(10.f, [&] {
        nearestMid = std::min(nearestMid, CarrierFlat(ref->transform()->position(), Mid()));
        return ref->GetStackCount() > 0;
    }));
    EXPECT_LE(nearestMid, CharacterHandler::kRunPointTolerance + 0.1f);
    EXPECT_LT(CarrierFlat(ref->transform()->position(), FactoryStop()), 0.5f);
}

TEST_F(CarrierTest, GoesToTheFirstRegisteredOfTheTurretsWithTheLeastAmmunition) {
    BuildLevel();
    // Built after the two turrets of the level, so it stands last in the registration order that
    // breaks ties.
    BaseTurret* third = BuildTurret(*world, TurretKind::Arrow, base->transform(), {0.f, 0.f, 10.f});
    world->StepFrames(1);
    ASSERT_EQ(base->turrets.size(), 3u);
    // Counts of 5, 2 and 2 leave two turrets sharing the minimum, and the earlier of them must
    // win. They are set before the carrier is bought, so its first choice already sees them.
    turrets[0]->AmmoCount = 5;
    turrets[1]->AmmoCount = 2;
    third->AmmoCount = 2;
    CharacterHandler* carrier = BuyCarrier();
    engine::Ref<CharacterHandler> ref(carrier);
    ASSERT_TRUE(StepUntil(25.f, [&] { return turrets[1]->AmmoCount > 2; }))
        << "the carrier never fed the second turret";
    // Both other counts must be untouched: a carrier that chose the last of the equal turrets
    // would have raised the third one.
    EXPECT_EQ(turrets[0]->AmmoCount, 5);
    EXPECT_EQ(third->AmmoCount, 2);
    EXPECT_LT(CarrierFlat(ref->transform()->position(), turrets[1]->CarrierAIStopPoint->position()),
              0.5f);
}

TEST_F(CarrierTest, AFullTurretMakesTheCarrierDropItsBoxesAndGoBack) {
    BuildLevel();
    for (BaseTurret* t : turrets) t->ammoBoxStackLimit = 0;  // full from the start
    CharacterHandler* carrier = BuyCarrier();
    engine::Ref<CharacterHandler> ref(carrier);
    // Waiting for the full pile first matters: a new carrier has no boxes, so the wait for zero
    // below would otherwise pass at once.
    ASSERT_TRUE(StepUntil(6.f, [&] { return ref->GetStackCount() == 3; }));
    ASSERT_TRUE(StepUntil(12.f, [&] { return ref->GetStackCount() == 0; }));
    // The pile is empty but no ammunition arrived, which tells dropping the boxes apart from
    // delivering them.
    EXPECT_EQ(turrets[0]->AmmoCount, 0);
    // At once on its way back: it leaves the turret.
    const glm::vec3 atTurret = ref->transform()->position();
    EXPECT_LT(CarrierFlat(atTurret, turrets[0]->CarrierAIStopPoint->position()), 0.5f);
    world->StepSeconds(1.f);
    EXPECT_GT(CarrierFlat(ref->transform()->position(), atTurret), 1.f);
    ASSERT_TRUE(StepUntil(10.f, [&] { return ref->GetStackCount() > 0; }))
        << "never came back to load";
}

TEST_F(CarrierTest, StopPointsCountAsReachedWithoutHeight) {
    BuildLevel();
    // With the point 1 m up, a check that included height would keep measuring about 1 m from a
    // carrier standing right below it.
    factory->CarrierAIStopPoint->SetPosition(FactoryStop() + glm::vec3(0.f, 1.f, 0.f));
    CharacterHandler* carrier = BuyCarrier();
    engine::Ref<CharacterHandler> ref(carrier);
    ASSERT_TRUE(StepUntil(8.f, [&] { return ref->GetStackCount() == 3; }));
    ASSERT_TRUE(StepUntil(12.f, [&] { return turrets[0]->AmmoCount > 0; }))
        << "stuck under the raised stop point";
}

TEST_F(CarrierTest, ADeadCarrierStopsWalkingAndDropsItsPile) {
    BuildLevel();
    CharacterHandler* carrier = BuyCarrier();
    engine::Ref<CharacterHandler> ref(carrier);
    ASSERT_TRUE(StepUntil(6.f, [&] { return ref->GetStackCount() == 3; }));
    world->StepSeconds(1.5f);  // on its way to the turret
    ref->DieAI();
    // Death is handled over the next frames, so the state and the pile are read only after
    // stepping.
    world->StepFrames(2);
    EXPECT_EQ(ref->RunningState(), CharacterHandler::States::Die);
    EXPECT_EQ(ref->GetStackCount(), 0);
    const glm::vec3 at = ref->transform()->position();
    world->StepSeconds(1.f);
    EXPECT_LT(CarrierFlat(ref->transform()->position(), at), 0.01f);
    // The state is read again after a second, so a carrier that resumed its round would be caught
    // here.
    EXPECT_EQ(ref->RunningState(), CharacterHandler::States::Die);
}

}  // namespace
