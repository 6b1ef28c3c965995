// Builds the tutorial into the game scene: the script (TutorialManager), the ground arrow that
// travels with the player (TutorialPointer), and on the battle read-outs the prompt at the
// top and the three hands (TutorialUI). Opens its own activation batch.
#pragma once

namespace engine {
class Scene;
class Transform;
class World;
}  // namespace engine

class CharacterHandler;
class TutorialHand;
class TutorialManager;
class TutorialPointer;
class TutorialUI;

struct TutorialObjects {
    TutorialManager* manager = nullptr;  // "TutorialManager"
    TutorialPointer* pointer = nullptr;  // "TutorialPointer", with the arrow under it
    TutorialUI* ui = nullptr;            // "TutorialUI"
    TutorialHand* clickHand = nullptr;
    TutorialHand* dragHand = nullptr;
    TutorialHand* swipeDownHand = nullptr;
};

// The arrow and the interface without the script (for a scene that brings its own).
TutorialObjects BuildTutorialGuides(engine::World& world, engine::Scene& scene,
                                    engine::Transform* hudArea, CharacterHandler* player);

// The guides and the script; the tutorial points of every base of the scene's level templates
// are put on the base's main turret and the factory that feeds it. `hudArea`: where the prompt and
// the hands go, a transform under a screen canvas (the in-game panel's read-out area, which also
// holds the wave button); none: no prompt or hands. `player`: the character the arrow travels with
// (may be none).
TutorialObjects BuildTutorial(engine::World& world, engine::Scene& scene,
                              engine::Transform* hudArea, CharacterHandler* player);
