/*
 * Keeps a pile as a list whose order decides the place of each item: the index gives the slot.
 * AddToStack and PayFromStack prune first, so the count, the full check and the next slot rest on
 * live items. An added item counts at once, while it is still flying, and becomes a child of the
 * base point only when it lands.
 */
#include "characters/StackController.h"

#include <algorithm>

#include "characters/BaseStackItem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void StackController::Awake() {
    if (columnStackLimit <= 0) {
        engine::LogError("StackController: columnStackLimit must be positive; using 1");
        columnStackLimit = 1;
    }
    if (rowStackLimit < 0) rowStackLimit = 0;
}

int StackController::stackLimit() const {
    // The defaults give 10 * 4 = 40. With no columns the limit is 0 and every item is refused.
    return std::max(columnStackLimit, 1) * std::max(rowStackLimit, 0);
}

engine::Transform* StackController::BasePoint() const {
    if (engine::Transform* t = stackBasePoint.get()) return t;
    return transform();
}

glm::vec3 StackController::CalculateLocalPositionOfIndex(int index) const {
    const int column = std::max(columnStackLimit, 1);
    const int i = std::max(index, 0);
    const glm::vec3 up(0.f, 1.f, 0.f);
    const glm::vec3 back(0.f, 0.f, -1.f);
    // With the defaults, index 23 is the fourth item of the third column: 3 * 0.35 = 1.05 up and 2
    // * 0.6 = 1.2 back.
    return up * defaultSpacing.y * static_cast<float>(i % column) +
           back * defaultSpacing.x * static_cast<float>(i / column);
}

void StackController::Prune() {
    // An item handed to someone else and given back to the pool meanwhile is no longer ours.
    std::erase_if(stackItems,
                  [](const engine::Ref<BaseStackItem>& r) { return !r || !r->IsActive(); });
}

bool StackController::AddToStack(BaseStackItem* item, ::StackType stackType,
                                 bool canTriggerHaptic) {
    if (!item) return false;
    Prune();
    // Comes before the full check, so a full pile of another type makes room for the new item.
    if (stackType != stackType_) ClearStack();
    if (IsFull()) return false;
    // Taken before the push; afterwards the count is one higher and a slot would be skipped.
    const glm::vec3 slot = CalculateLocalPositionOfNext();
    engine::Ref<BaseStackItem> ref(item);
    engine::Ref<engine::Transform> base(BasePoint());
    stackItems.push_back(ref);
    stackType_ = stackType;
    item->CollectAnimation(
        base.get(), slot,
        [ref, base] {
            // Runs at landing, when the item may be back in its pool or the base point gone.
            if (ref && base && ref->IsActive()) {
                ref->transform()->SetParent(base.get(), true);
            }
        },
        canTriggerHaptic);
    return true;
}

BaseStackItem* StackController::PayFromStack() {
    Prune();
    if (stackItems.empty()) {
        // Only a call on an empty pile resets the type; paying out the last item leaves it.
        stackType_ = ::StackType::None;
        return nullptr;
    }
    BaseStackItem* item = stackItems.back().get();
    stackItems.pop_back();
    item->transform()->SetParent(nullptr, true);
    return item;
}

void StackController::ClearStack() {
    // Deactivating may run callbacks that look at the list: work on a copy.
    std::vector<engine::Ref<BaseStackItem>> items;
    items.swap(stackItems);
    for (const auto& r : items) {
        // Checked one by one, because the list was not pruned here and may hold dead entries.
        if (BaseStackItem* item = r.get(); item && item->IsActive()) item->Deactivate();
    }
}
