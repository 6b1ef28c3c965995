// Builds the widgets that accompany play: the carried pile's bar above the player's head, the
// battle's bar under the wall's health, the level label, the praise banner and the press
// feedback of the game's buttons. Each opens its own activation batch.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

class PerfectText;
class UiButtonAnimation;
class UiLevelUpdater;
class UiStackBar;
class UiWarBar;

// A small world-space bar riding on `holder` (a character's root), above its head, turned to
// the camera; hidden until it first appears.
UiStackBar* BuildStackBar(engine::World& world, engine::Transform* holder);
// The battle's bar at the top of the battle read-outs, under the wall's health; hidden.
UiWarBar* BuildWarBar(engine::World& world, engine::Transform* hudArea);
// The level label (" LVL. 3") at `anchoredPosition` of `parent`'s top centre.
UiLevelUpdater* BuildLevelLabel(engine::World& world, engine::Transform* parent,
                                glm::vec2 anchoredPosition, float fontSize);
// The button shrinks a little while a finger holds it down.
UiButtonAnimation* AddPressFeedback(engine::GameObject* button);
// Press feedback on every button under `root` that has none yet (whole-screen buttons left
// out: they have nothing to press in); returns how many got it.
int AddPressFeedbackToButtons(engine::GameObject* root);
