// Touches on the interface: which element is under a finger, and button clicks.
//
// Elements of screen-space canvases are hit-tested in draw order: canvases by sortingOrder
// (ties in hierarchy order), elements of one canvas in hierarchy order, parents before their
// children; the element drawn last (on top) takes the touch. An element takes touches while
// it is active and enabled, is a raycast target and every fade group above it blocks
// raycasts. World-space canvases take no touches.
//
// Each frame, in the Input phase right after the Input service, the system notes for every
// finger whether it is over the interface and then runs the button presses and clicks of that
// frame. The notes are kept for the whole frame, so a tap that closes its own panel still
// counts as a tap on the interface for the game code that reads it later in the frame.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Object.h"
#include "engine/ui/TypeSieve.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class World;

// The canvases enabled on active objects of a world, in no particular order (Canvas adds and
// removes itself); world.Service<UiCanvasRegistry>().
class UiCanvasRegistry {
public:
    explicit UiCanvasRegistry(World&) {}
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

private:
    std::vector<Canvas*> canvases_;
};

class UiEventSystem {
public:
    // The mouse pointer's id for IsPointerOverGameObject (fingers use their fingerId).
    static constexpr int kMousePointerId = -1;

    explicit UiEventSystem(World& world);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The current world's event system (created on first use), or null without a world.
    static UiEventSystem* Instance();

    // The topmost element that takes touches at this screen point, or null (same-frame borrow).
    Graphic* Raycast(const glm::vec2& screenPoint) const;
    // Every such element, topmost first.
    void RaycastAll(const glm::vec2& screenPoint, std::vector<Graphic*>& out) const;
    bool IsPointerOverUi(const glm::vec2& screenPoint) const { return Raycast(screenPoint); }
    // The finger with this id (or the mouse, kMousePointerId) was over the interface at the
    // start of this frame. False for fingers that are not down this frame.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId);

    // For tests and scripts: clicks the first active, interactable button whose object has
    // this name. False when there is none (nothing is clicked).
    bool ClickButtonByName(std::string_view name);

    // The Input phase work; the world calls it through a phase hook.
    void BeginFrame();

private:
    struct Pointer {
        int id;
        glm::vec2 position;
        bool overUi;
        Ref<Button> pressed;
    };

    struct CanvasRun {
        Canvas* canvas;
        std::size_t path;  // its hierarchy path in pathScratch_
    };

    void CollectTargets(std::vector<Graphic*>& out) const;  // in draw order
    // Where `go` stands in a walk of the world's hierarchy: its scene, its root, then its
    // place among its siblings at each level down (into `path`, cleared first).
    void HierarchyPath(const GameObject& go, std::vector<std::size_t>& path) const;
    void RefreshHover();
    void Press(Pointer& p);
    void Release(Pointer& p, bool canClick);
    Pointer& PointerFor(int id);
    static Button* ButtonAt(Graphic* hit);

    World& world_;
    int hookId_ = 0;
    std::vector<Pointer> pointers_;
    int64_t hoverFrame_ = -1;
    // Working lists kept between frames so that a frame allocates nothing.
    mutable std::vector<CanvasRun> canvasScratch_;
    mutable std::vector<Graphic*> targetsScratch_;
    mutable std::vector<std::vector<std::size_t>> pathScratch_;
    TypeSieve<Graphic> graphicSieve_;  // which components are graphics, by their class
    std::vector<Pointer> nextPointers_;
    std::vector<Touch> touchesScratch_;
};

}  // namespace engine
