/*
 * Hit-tests the interface and turns touches and mouse buttons into button events. In the Input
 * phase BeginFrame() first rebuilds the pointer list through RefreshHover(), then runs the frame's
 * presses and releases. Each press or release raycasts at the pointer's stored position and climbs
 * from the graphic hit to a button. pointers_ carries the pressed button from frame to frame until
 * its release. The raycasts share mutable scratch lists, so each one overwrites the targets of the
 * one before.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {}  // namespace

void UiCanvasRegistry::Add(Canvas* canvas) {
    // Removing first keeps one entry per canvas even when it is added twice; a duplicate would
    // have its graphics collected twice.
    Remove(canvas);
    canvases_.push_back(canvas);
}

void UiCanvasRegistry::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

namespace {

bool TakesTouches(const Graphic& g) {
    // The rectTransform() test comes last but matters to the callers, which dereference it without
    // a check of their own.
    return g.raycastTarget() && g.isActiveAndEnabled() &&
           CanvasGroup::GroupsBlockRaycasts(*g.gameObject()) && g.rectTransform();
}

}  // namespace

UiEventSystem::UiEventSystem(World& world) : world_(world) {
    world_.Service<Input>();  // its phase hook must run before ours
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

UiEventSystem::~UiEventSystem() {
    // The hook captures this, so it must not outlive the object.
    world_.RemovePhaseHook(hookId_);
}

UiEventSystem* UiEventSystem::Instance() {
    World* w = World::Current();
    return w ? &w->Service<UiEventSystem>() : nullptr;
}

void UiEventSystem::HierarchyPath(const GameObject& go, std::vector<std::size_t>& path) const {
    path.clear();
    // Built from the object upwards and reversed at the end. For the third child of a root with
    // sceneIndex 1 in the first scene it pushes 2, 1, 0, which becomes 0, 1, 2. Compared element
    // by element, such paths sort in hierarchy order, a parent before its children because its
    // path is a prefix of theirs.
    for (const Transform* t = go.transform(); t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) -
                                                siblings.begin()));
    }
    const GameObject& root = *go.transform()->root()->gameObject();
    path.push_back(root.sceneIndex());
    std::size_t scene = 0;
    const auto& scenes = world_.scenes();
    while (scene < scenes.size() && scenes[scene].get() != root.scene()) ++scene;
    path.push_back(scene);
    std::reverse(path.begin(), path.end());
}

void UiEventSystem::CollectTargets(std::vector<Graphic*>& out) const {
    out.clear();
    canvasScratch_.clear();
    const auto* registry = world_.FindService<UiCanvasRegistry>();
    if (!registry) return;
    // The enabled screen-space root canvases on active objects, each with its place in the
    // hierarchy, then in draw order: by sortingOrder, ties in hierarchy order (an insertion
    // sort: a handful of canvases, and no buffer to allocate as a stable sort would).
    for (Canvas* c : registry->canvases()) {
        // The GetComponent test lets one canvas stand for an object that has several, since
        // collection starts from the object and would otherwise list its graphics more than once.
        if (c->renderMode() != RenderMode::ScreenSpaceOverlay || !c->isActiveAndEnabled() ||
            c->gameObject()->GetComponent<Canvas>() != c || !c->isRootCanvas()) {
            continue;
        }
        const std::size_t at = canvasScratch_.size();
        // Only ever grown, so the inner vectors keep their buffers. Runs hold an index into this
        // list, which lets the sort move them without moving the paths.
        if (pathScratch_.size() <= at) pathScratch_.resize(at + 1);
        HierarchyPath(*c->gameObject(), pathScratch_[at]);
        canvasScratch_.push_back({c, at});
    }
    auto before = [this](const CanvasRun& a, const CanvasRun& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) {
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        }
        return pathScratch_[a.path] < pathScratch_[b.path];
    };
    for (std::size_t i = 1; i < canvasScratch_.size(); ++i) {
        const CanvasRun run = canvasScratch_[i];
        std::size_t j = i;
        for (; j > 0 && before(run, canvasScratch_[j - 1]); --j) {
            canvasScratch_[j] = canvasScratch_[j - 1];
        }
        canvasScratch_[j] = run;
    }
    // A graphic destroyed this frame may be listed: it takes no touches (TakesTouches).
    for (const CanvasRun& c : canvasScratch_)
        graphicSieve_.CollectInChildren(*c.canvas->gameObject(), out);
}

Graphic* UiEventSystem::Raycast(const glm::vec2& screenPoint) const {
    std::vector<Graphic*>& targets = targetsScratch_;
    CollectTargets(targets);
    // The targets are in draw order, so the first match from the back is the topmost one.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (TakesTouches(**it) && (*it)->rectTransform()->ScreenRect().Contains(screenPoint)) {
            return *it;
        }
    }
    return nullptr;
}

void UiEventSystem::RaycastAll(const glm::vec2& screenPoint, std::vector<Graphic*>& out) const {
    out.clear();
    std::vector<Graphic*>& targets = targetsScratch_;
    CollectTargets(targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (TakesTouches(**it) && (*it)->rectTransform()->ScreenRect().Contains(screenPoint)) {
            out.push_back(*it);
        }
    }
}

bool UiEventSystem::IsPointerOverGameObject(int pointerId) {
    // A query made before this frame's refresh triggers it; later ones read the stored notes.
    if (hoverFrame_ != Time::frameCount()) RefreshHover();
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) return p.overUi;
    }
    return false;
}

bool UiEventSystem::ClickButtonByName(std::string_view name) {
    for (Button* b : world_.FindObjectsOfType<Button>()) {
        if (b->name() == name && b->IsInteractable()) return b->Click();
    }
    return false;
}

Button* UiEventSystem::ButtonAt(Graphic* hit) {
    if (!hit) return nullptr;
    // Climbing lets a graphic nested inside a button, such as an icon, press that button. A
    // disabled button is passed over and the search goes on above it.
    for (Transform* t = hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (b && b->isActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

UiEventSystem::Pointer& UiEventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    // The returned reference is valid only until pointers_ grows again or RefreshHover() swaps the
    // list.
    pointers_.push_back({id, glm::vec2(0.f), false, nullptr});
    return pointers_.back();
}

void UiEventSystem::RefreshHover() {
    // Set before the work starts: Release() below runs handlers, and one that calls
    // IsPointerOverGameObject() would otherwise start this refresh again.
    hoverFrame_ = Time::frameCount();
    const Input& input = world_.Service<Input>();
    std::vector<Pointer>& next = nextPointers_;
    next.clear();
    auto carry = [&](int id, glm::vec2 position) {
        Pointer p{id, position, Raycast(position) != nullptr, nullptr};
        for (Pointer& old : pointers_) {
            // Without this the button would be forgotten between the press and a release some
            // frames later.
            if (old.id == id) p.pressed = old.pressed;
        }
        next.push_back(p);
    };
    for (const Touch& t : input.currentTouches()) carry(t.fingerId, t.position);
    carry(kMousePointerId, input.mouseScreenPosition());
    // A pointer that vanished without a release must not leave its button held down.
    for (Pointer& old : pointers_) {
        const bool kept =
            std::any_of(next.begin(), next.end(), [&](const Pointer& p) { return p.id == old.id; });
        // Passing false lets the button up without a click.
        if (!kept && old.pressed) Release(old, false);
    }
    pointers_.swap(next);
}

void UiEventSystem::Press(Pointer& p) {
    Button* b = ButtonAt(Raycast(p.position));
    // A button that is not interactable still stops the search, so the press does not reach a
    // button behind it.
    if (!b || !b->IsInteractable()) return;
    p.pressed = b;
    b->pressed_ = true;
    b->onPointerDown.Invoke();
}

void UiEventSystem::Release(Pointer& p, bool canClick) {
    Button* b = p.pressed.get();
    // Cleared before any handler runs, so the same press cannot be released twice.
    p.pressed.Reset();
    if (!b) return;
    Ref<Button> keep(b);
    b->pressed_ = false;
    b->onPointerUp.Invoke();
    // The handler just invoked may have destroyed the button, so keep is tested before b is used
    // again.
    if (!keep || !canClick) return;
    // A click needs the pointer to be over the same button still; a finger that slid off gets only
    // the pointer-up. Interactability is asked again because it may have changed since the press.
    if (ButtonAt(Raycast(p.position)) == b && b->IsInteractable()) b->onClick.Invoke();
}

void UiEventSystem::BeginFrame() {
    RefreshHover();
    const Input& input = world_.Service<Input>();
    // Copied: a click handler may feed new input or change the touches' owner.
    std::vector<Touch>& touches = touchesScratch_;
    touches = input.currentTouches();
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            Press(PointerFor(t.fingerId));
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // A cancelled touch lets its button up but does not click it.
            Release(PointerFor(t.fingerId), t.phase == TouchPhase::Ended);
        }
    }
    if (!input.simulatesMouse()) {
        // The mouse clicks buttons itself only when it is not already standing in for finger 0.
        if (input.mouseButtonDown(0)) Press(PointerFor(kMousePointerId));
        if (input.mouseButtonUp(0)) Release(PointerFor(kMousePointerId), true);
    }
}

}  // namespace engine
