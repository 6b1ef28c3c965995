/*
 * Ties a component to its object and world. State changes and routine calls are checked against
 * the object here, then handed to the world or its scheduler, while the base hooks just report
 * that they were reached.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// A copy has the same class, so the same hooks.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), defaultHooks_(other.defaultHooks_) {}

// Running this body shows that virtual dispatch found no override.
void Component::FixedUpdate() {
    World::NoteDefaultHook(this);
}
void Component::Update() {
    World::NoteDefaultHook(this);
}
void Component::LateUpdate() {
    World::NoteDefaultHook(this);
}
void Component::OnTriggerEnter(Collider&) {
    World::NoteDefaultHook(this);
}
void Component::OnTriggerStay(Collider&) {
    World::NoteDefaultHook(this);
}
void Component::OnTriggerExit(Collider&) {
    World::NoteDefaultHook(this);
}

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

// Turns false as soon as destroyed_ is set, though the component exists until the frame ends.
bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world is told, so code called from there reads the new value.
    enabled_ = enabled;
    if (!gameObject_) return;
    World* w = gameObject_->world();
    if (enabled) {
        // Otherwise only the flag changes.
        if (gameObject_->activeInHierarchy() && awoken_) w->EnableComponent(this);
    } else {
        w->DisableComponent(this);
    }
}

// A refused routine never runs its body, because it begins suspended; the returned handle has
// generation 0 and tests false. enabled_ is not consulted.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        LogError("Coroutine couldn't be started because the game object '" +
                 (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return gameObject_->world()->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_) gameObject_->world()->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->world()->routines().StopAllOf(this);
}

}  // namespace engine
