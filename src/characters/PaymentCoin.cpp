#include "characters/PaymentCoin.h"
