// An ammunition or resource box: the pooled item of the factories ("ArrowBox", "BulletBox",
// "LaserBox", "ResourceBox").
#pragma once

#include "characters/BaseStackItem.h"

class AmmoBoxStackItem : public BaseStackItem {
    LW_COMPONENT(AmmoBoxStackItem)
    AmmoBoxStackItem() = default;
    AmmoBoxStackItem(const AmmoBoxStackItem& other) : BaseStackItem(other) {}
};
