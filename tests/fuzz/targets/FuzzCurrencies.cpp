// data/currencies.json
#include "FuzzCommon.h"
#include "economy/EconomyData.h"

// A refused text must carry a clear message. An accepted one must give each currency a key and
// define the default type at least once, so an accepted but empty currency list stops the run too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataLoad<CurrencyData> read = ParseCurrencyData(fuzz::Text(data, size), "currencies.json");
    if (!read) {
        fuzz::RequireClearMessage(read.error, "currencies.json");
    } else {
        bool hasDefault = false;
        for (const CurrencyDefinition& c : read.value->currencies) {
            fuzz::Require(!c.Key.empty(), "every currency has a key");
            hasDefault = hasDefault || c.Type == read.value->defaultCurrencyType;
        }
        fuzz::Require(hasDefault, "the default currency is defined");
    }
    return 0;
}
