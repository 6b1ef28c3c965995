// What the fuzzed readers link against but never run: the permanent upgrades' affordability
// check asks the live currency manager, which needs a whole scene. Reaching it from a reader
// would be a fault of its own, so it stops the run loudly.
#include <cstdio>
#include <cstdlib>

#include "economy/CurrencyManager.h"

double CurrencyManager::GetAmount(Currency) {
    std::fprintf(stderr, "fuzz: a reader asked the live currency manager\n");
    std::abort();
}
