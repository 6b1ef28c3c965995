/*
 * Reads and writes the balance directly in the preferences, keeping no copy.
 */
#include "economy/CurrencyDefinition.h"

#include "toolkit/save/KorvelPrefs.h"

double CurrencyDefinition::Amount() const {
    return KorvelPrefs::GetDouble(Key, 0.0);
}

void CurrencyDefinition::SetAmount(double value) const {
    KorvelPrefs::SetDouble(Key, value);
}
