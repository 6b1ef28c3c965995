#include "engine/scene/Object.h"

#include "engine/core/SlabHeap.h"

#if defined(__SANITIZE_ADDRESS__)
#define LW_OBJECTS_ON_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LW_OBJECTS_ON_PLAIN_HEAP 1
#endif
#endif

namespace engine {
namespace detail {

std::vector<ObjectSlot> ObjectRegistry::slots_;
std::vector<uint32_t> ObjectRegistry::free_;
std::size_t ObjectRegistry::live_ = 0;
bool CloneFixups::active = false;
std::vector<RefBase*> CloneFixups::refs;

uint32_t ObjectRegistry::Add(Object* object) {
    ++live_;
    if (!free_.empty()) {
        uint32_t index = free_.back();
        free_.pop_back();
        slots_[index].object = object;
        return index;
    }
    slots_.push_back(ObjectSlot{object, 1});
    // The free list can come to hold every slot: grow it with the slots (creation allocates
    // anyway), so that destroying never does.
    if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    return static_cast<uint32_t>(slots_.size() - 1);
}

void ObjectRegistry::Remove(uint32_t index) {
    ObjectSlot& s = slots_[index];
    s.object = nullptr;
    // Generation 0 is reserved for "no object"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
    --live_;
}

}  // namespace detail

namespace {
uint64_t g_nextSerial = 1;
}  // namespace

Object::Object() : serial_(g_nextSerial++) {
    slot_ = detail::ObjectRegistry::Add(this);
    generation_ = detail::ObjectRegistry::Generation(slot_);
}

Object::Object(const Object&) : Object() {}

#if defined(LW_OBJECTS_ON_PLAIN_HEAP)
void* Object::operator new(std::size_t size) {
    return ::operator new(size);
}
void Object::operator delete(void* block, std::size_t size) noexcept {
    ::operator delete(block, size);
}
#else
void* Object::operator new(std::size_t size) {
    return SlabHeap::Objects().Allocate(size);
}
void Object::operator delete(void* block, std::size_t size) noexcept {
    SlabHeap::Objects().Free(block, size);
}
#endif

// Beyond the slab's 16-byte alignment: the ordinary heap.
void* Object::operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void Object::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(block, size, align);
}

Object::~Object() {
    detail::ObjectRegistry::Remove(slot_);
}

}  // namespace engine
