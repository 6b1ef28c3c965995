// What the fuzzed readers link against but never run: the permanent upgrades' affordability
// check asks the live currency manager, which needs a whole scene; the start-up reads the text
// table (below). Reaching it from a reader
// would be a fault of its own, so it stops the run loudly.
#include <cstdio>
#include <cstdlib>

#include "economy/CurrencyManager.h"
#include "game/text/GameTexts.h"

double CurrencyManager::GetAmount(Currency) {
    std::fprintf(stderr, "fuzz: a reader asked the live currency manager\n");
    std::abort();
}

// The text table is read by the start-up's LoadGameData with the other files, which no target
// calls (each target feeds one reader); the table's lookups need labels and a scene.
std::optional<std::string> GameTexts::Load(const std::string&, TextTable&) {
    std::fprintf(stderr, "fuzz: a reader loaded the text table\n");
    std::abort();
}

void GameTexts::SetTable(TextTable) {
    std::fprintf(stderr, "fuzz: a reader set the text table\n");
    std::abort();
}
