// A coin that flies from a paying character to a pay area and goes back to the pool when it
// lands.
#pragma once

#include "characters/BaseStackItem.h"

class PaymentCoin : public BaseStackItem {
    LW_COMPONENT(PaymentCoin)
    PaymentCoin() = default;
    PaymentCoin(const PaymentCoin& other) : BaseStackItem(other) {}
};
