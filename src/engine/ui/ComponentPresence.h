// Which objects carry a component of one class, for the interface's walks up a hierarchy
// (the canvas above a rectangle, the fade groups above an element). Such a walk asks every
// parent for the class, and almost every answer is "no": each a type test per component.
// This answers "no" with one look-up in a table; a "maybe" is then asked of the object as
// before, so what a walk finds, and in which order, is unchanged.
//
// The components tell it of themselves (a class derives from PresenceNoted<itself>, below): a
// component notes itself when made (its object is not known yet; it is read at the next
// question) and forgets itself when freed. It covers every live component of its class,
// enabled or not, destroyed or not, on any world: it only rules objects out.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class ComponentPresence {
public:
    void Made(const Component* c);
    void Freed(const Component* c);
    // False when no live component of the class sits on `object`.
    bool MayHave(const GameObject* object) const {
        if (!pending_.empty()) Settle();
        return counts_.find(object) != counts_.end();
    }
    // How many live components the table knows of, attached or not.
    std::size_t size() const { return pending_.size() + attached_; }

private:
    // Moves the components that have been put on an object since into the table.
    void Settle() const;

    mutable std::vector<const Component*> pending_;  // made, object not yet read
    // Objects to the number of their components of the class (a look-up only, never walked).
    mutable std::unordered_map<const GameObject*, int> counts_;
    mutable std::size_t attached_ = 0;
};

// The base of a component class T whose objects T's table knows: every T made (or copied by
// Instantiate) notes itself, every T freed forgets itself, so T keeps its own plain copy.
template <class T>
class PresenceNoted : public Component {
public:
    // The objects that carry a T (a walk up the hierarchy asks only those).
    static const ComponentPresence& presence() { return Table(); }

protected:
    PresenceNoted() { Table().Made(this); }
    PresenceNoted(const PresenceNoted& other) : Component(other) { Table().Made(this); }
    ~PresenceNoted() override { Table().Freed(this); }

private:
    static ComponentPresence& Table() {
        // Never freed: components still alive at exit (a world torn down late) forget
        // themselves in it.
        static auto* table = new ComponentPresence;
        return *table;
    }
};

}  // namespace engine
