// What the two helper pay areas (carriers and helper turrets) share: who may pay, how much one
// payment step takes from the player, the read-outs of the ring and the label, and the reading
// of a saved paid amount.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace engine {
class Collider;
class Image;
class Label;
}  // namespace engine

namespace HelperPayment {

// One payment step is this share of the price.
constexpr float kStepShare = 0.01f;

// The player's own trigger: tagged "Character" on the layer "Player" (helpers are not).
bool IsPlayerCollider(const engine::Collider& other);
// Payments run only in play and while no finger is on the screen.
bool IsPaymentAllowed();

// How many coins one step takes: the step, or only what is left of the price if that is
// smaller, or every coin the player has if that is less still; 0 when the player has none
// (or owes coins) or nothing is left to pay.
double StepAmount(double coins, float payAmount, float paidAmount, float aiCost);

// One payment step at an area standing at `deliveryPos`: takes StepAmount from the player's
// coins, adds it to paidAmount, saves paidAmount under `paidKey` and flies one payment coin
// from the player to the area. Returns false (changing nothing) when nothing was paid.
bool PayStep(float& paidAmount, float payAmount, float aiCost, std::string_view paidKey,
             const glm::vec3& deliveryPos);

// The coins still needed, rounded half away from zero, with the coin icon: "43 <sprite=0>".
std::string RemainingText(float remaining);
// Ring fill paidAmount / aiCost and the label text, each when present.
void ShowProgress(engine::Image* fillImage, engine::Label* label, float paidAmount, float aiCost);

// A saved paid amount: 0 for a missing key; a value that is not a number or is below 0 reads
// as 0, and one at or above the price as one step short of it, each with a logged warning
// naming the key, so a damaged save never hands out a helper or takes coins for nothing.
float LoadPaidAmount(std::string_view key, float aiCost, float payAmount);

}  // namespace HelperPayment
