// Base of everything that lives in a scene (game objects and components), and Ref<T>: the
// handle that everyone but the owner keeps.
//
// Every Object holds a slot in one registry. A slot carries a generation that changes when the
// object is destroyed, so a Ref made earlier reads as none afterwards instead of pointing at
// freed memory. That is the engine's test for a live object: `if (ref)`, never a raw pointer
// compare. Raw pointers are same-frame borrows only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

class Object;

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The registry of live objects. Not for game code.
class ObjectRegistry {
public:
    static uint32_t Add(Object* object);  // returns the slot index
    static void Remove(uint32_t index);
    static Object* Get(uint32_t index, uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        const ObjectSlot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static uint32_t Generation(uint32_t index) { return slots_[index].generation; }
    static std::size_t LiveCount() { return live_; }

private:
    static std::vector<ObjectSlot> slots_;
    static std::vector<uint32_t> free_;
    static std::size_t live_;
};

// During a copy of a hierarchy (Instantiate), Refs copied into the new objects are noted here
// and, once everything is copied, pointed at the copies of what they referred to.
struct CloneFixups {
    static bool active;
    static std::vector<struct RefBase*> refs;
};

}  // namespace detail

class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const { return generation_; }
    // Unique per live object; ids of destroyed objects are not reused while any Ref could hold
    // them.
    uint64_t GetInstanceID() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }
    // Rises with every object made in the process, never reused. What an order among objects
    // is taken from: slots and generations carry the registry's history (a second world in the
    // same process gets other ones), the order of making does not.
    uint64_t CreationSerial() const { return serial_; }

    // Objects are made from one slab heap (engine/core/SlabHeap.h), so the parts of an object
    // made together lie together in memory; under AddressSanitizer from the ordinary heap, so
    // it still watches every object on its own. The sizes come from the virtual destructor.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

private:
    uint32_t slot_;
    uint32_t generation_;
    uint64_t serial_;
};

namespace detail {
struct RefBase {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never matches a live slot

    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) {
            index = o->InstanceSlot();
            generation = o->InstanceGeneration();
        }
    }
    RefBase(const RefBase& other) : index(other.index), generation(other.generation) {
        if (CloneFixups::active && generation != 0) CloneFixups::refs.push_back(this);
    }
    RefBase& operator=(const RefBase& other) = default;
    Object* GetObject() const {
        return generation ? ObjectRegistry::Get(index, generation) : nullptr;
    }
};
}  // namespace detail

// A weak handle to an Object of type T (a GameObject or a component).
template <class T>
class Ref : private detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}  // NOLINT: implicit, like a pointer
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(static_cast<const T*>(other.get())) {}
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(const T* object) {
        *this = Ref(object);
        return *this;
    }

    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { index = generation = 0; }

    // Same target (both none counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

// Is this object alive? (Null pointers count as dead.) Same-frame pointers only.
inline bool IsAlive(const Object* o) {
    return o && detail::ObjectRegistry::Get(o->InstanceSlot(), o->InstanceGeneration()) == o;
}

}  // namespace engine
