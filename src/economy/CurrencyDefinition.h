// One currency of the game as set in data/currencies.json: its type, the preference key of
// its balance and the pool templates its credits fly as.
#pragma once

#include <string>

#include "economy/CurrencyTypes.h"

struct CurrencyDefinition {
    CurrencyType Type = CurrencyType::Coin;
    // The preference key of the balance, a double stored as decimal text.
    std::string Key;
    // Pool template names of the three flights: interface sprite, world object, particles.
    std::string CurrencyFlowTemplate;
    std::string CurrencyFlowObjectTemplate;
    std::string CurrencyFlowParticleTemplate;

    // The stored balance; 0 while the key is absent.
    double Amount() const;
    void SetAmount(double value) const;
};
