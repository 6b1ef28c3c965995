// Which components are of a class, told by their dynamic type: the answer for a type is
// learnt from one dynamic_cast the first time it is seen and kept, so a walk over an
// interface's many components pays a table look-up for each instead of a type test (which
// compares type names whenever the class is not the one asked for).
#pragma once

#include <typeinfo>
#include <unordered_map>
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
        if (type == last_) return lastIs_ ? static_cast<T*>(c) : nullptr;
        auto at = known_.find(type);
        if (at == known_.end()) {
            at = known_.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        }
        last_ = type;
        lastIs_ = at->second;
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

private:
    // Keyed by the type's own record (a look-up, never walked).
    mutable std::unordered_map<const std::type_info*, bool> known_;
    mutable const std::type_info* last_ = nullptr;
    mutable bool lastIs_ = false;
};

}  // namespace engine
