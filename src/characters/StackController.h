// The pile a character carries on its back: items of one StackType, stacked upwards in
// columns of columnStackLimit, new columns growing backwards. Items are pooled; a pile that
// is cleared or changes type gives its items back to the pool.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/SharedTypes.h"

namespace engine {
class Transform;
}
class BaseStackItem;

class StackController : public engine::Component {
    LW_COMPONENT(StackController)
    // x: distance between columns (backwards); y: height of one item.
    glm::vec2 defaultSpacing{0.6f, 0.35f};
    int columnStackLimit = 10;  // items in one column; must be positive
    int rowStackLimit = 4;      // number of columns
    engine::Ref<engine::Transform> stackBasePoint;
    // In the order added; the last is the top.
    std::vector<engine::Ref<BaseStackItem>> stackItems;

    ::StackType StackType() const { return stackType_; }
    void SetStackType(::StackType type) { stackType_ = type; }

    int stackLimit() const;
    int CurrenctStackAmount() const { return GetStackCount(); }
    int GetStackCount() const { return static_cast<int>(stackItems.size()); }
    bool IsFull() const { return GetStackCount() >= stackLimit(); }

    // Starts the item's flight onto the next slot and appends it at once. Refused (false)
    // when full; a different type clears the pile first.
    bool AddToStack(BaseStackItem* item, ::StackType stackType, bool canTriggerHaptic);
    // The top item, detached from the pile where it is; none (and type None) when empty.
    BaseStackItem* PayFromStack();
    // Every item back to its pool; the type stays.
    void ClearStack();

    glm::vec3 CalculateLocalPositionOfIndex(int index) const;
    glm::vec3 CalculateLocalPositionOfNext() const {
        return CalculateLocalPositionOfIndex(GetStackCount());
    }

    void Awake() override;

private:
    // Drops entries whose item went back to the pool or was destroyed behind the pile's back.
    void Prune();
    engine::Transform* BasePoint() const;
    ::StackType stackType_ = ::StackType::None;
};
