// Which components are of a class, told by their dynamic type: the answer for a type is
// learnt from one dynamic_cast the first time it is seen and kept, so a walk over an
// interface's many components (or over a base's, each frame of the player bot) pays a table
// look-up for each instead of a type test (which compares type names whenever the class is
// not the one asked for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

template <class T>
class TypeSieve {
public:
    // `c` as a T, or null when its class is not one.
    T* Cast(Component* c) const {
        const std::type_info* type = &typeid(*c);
        if (type != last_) {
            last_ = type;
            lastIs_ = Learn(type, c);
        }
        return lastIs_ ? static_cast<T*>(c) : nullptr;
    }

    // The T components of `root` and of its descendants, in the order of
    // GameObject::GetComponentsInChildren<T> (inactive objects and what is under them left
    // out), except that a component destroyed this frame, not yet gone, is still listed:
    // callers that act only on isActiveAndEnabled() components see no difference.
    void CollectInChildren(const GameObject& root, std::vector<T*>& out) const {
        if (!root.activeInHierarchy()) return;
        for (const auto& c : root.components()) {
            if (T* t = Cast(c.get())) out.push_back(t);
        }
        for (const Transform* child : root.transform()->children()) {
            CollectInChildren(*child->gameObject(), out);
        }
    }

    // What root.GetComponentInChildren<T>(includeInactive) gives, the same in every case.
    T* FirstInChildren(const GameObject& root, bool includeInactive = false) const {
        if (!includeInactive && !root.activeInHierarchy()) return nullptr;
        for (const auto& c : root.components()) {
            if (T* t = Cast(c.get()); t && StillThere(root, t)) return t;
        }
        for (const Transform* child : root.transform()->children()) {
            if (T* t = FirstInChildren(*child->gameObject(), includeInactive)) return t;
        }
        return nullptr;
    }

    // What root.GetComponentsInChildren<T>(out, includeInactive) appends, the same in every
    // case (a component destroyed this frame left out).
    void AllInChildren(const GameObject& root, std::vector<T*>& out,
                       bool includeInactive = false) const {
        if (!includeInactive && !root.activeInHierarchy()) return;
        for (const auto& c : root.components()) {
            if (T* t = Cast(c.get()); t && StillThere(root, t)) out.push_back(t);
        }
        for (const Transform* child : root.transform()->children()) {
            AllInChildren(*child->gameObject(), out, includeInactive);
        }
    }

private:
    // Not destroyed: surely so when active and enabled; else as the object's own look-up,
    // which skips destroyed components, says.
    static bool StillThere(const GameObject& object, const T* t) {
        if (t->isActiveAndEnabled()) return true;
        bool found = false;
        object.template ForEachComponent<T>([&](const T* c) { found = found || c == t; });
        return found;
    }

    struct Slot {
        const std::type_info* type = nullptr;  // null: empty
        bool is = false;
    };

    static std::size_t Hash(const std::type_info* type) {
        return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(type) >> 3) *
               0x9E3779B97F4A7C15ull;
    }

    // The answer for `type` (that of `c`): from the table, else from a dynamic_cast, kept.
    bool Learn(const std::type_info* type, Component* c) const {
        if (!slots_.empty()) {
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t i = Hash(type) >> shift_;; i = (i + 1) & mask) {
                if (slots_[i].type == type) return slots_[i].is;
                if (!slots_[i].type) break;
            }
        }
        const bool is = dynamic_cast<T*>(c) != nullptr;
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Insert(type, is);
        return is;
    }
    void Insert(const std::type_info* type, bool is) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(type) >> shift_;
        while (slots_[i].type) i = (i + 1) & mask;
        slots_[i] = {type, is};
        ++used_;
    }
    void Grow() const {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, Slot{});
        shift_ = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --shift_;
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.type) Insert(slot.type, slot.is);
        }
    }

    // Open addressing by the type's own record (looked up, never walked), at most half full.
    mutable std::vector<Slot> slots_;
    mutable int shift_ = 64;  // 64 - log2(size): the hash's top bits pick the slot
    mutable std::size_t used_ = 0;
    mutable const std::type_info* last_ = nullptr;
    mutable bool lastIs_ = false;
};

}  // namespace engine
