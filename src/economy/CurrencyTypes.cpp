/*
 * Gives each currency enumeration fixed names and finds a currency by comparing against those same
 * strings, so writing and parsing share one spelling.
 */
#include "economy/CurrencyTypes.h"

const char* ToString(CurrencyType type) {
    // Without a default case the compiler can warn when a new enumerator has no name; a value
    // outside the enumeration falls through to the last return.
    switch (type) {
        case CurrencyType::Money:
            return "Money";
        case CurrencyType::Coin:
            return "Coin";
        case CurrencyType::Diamond:
            return "Diamond";
    }
    return "Unknown";
}

const char* ToString(CurrencyFlowObjectType type) {
    switch (type) {
        case CurrencyFlowObjectType::UiSprite:
            return "UiSprite";
        case CurrencyFlowObjectType::WorldObject:
            return "WorldObject";
        case CurrencyFlowObjectType::Particle:
            return "Particle";
    }
    return "Unknown";
}

const char* ToString(CurrencyPanelType type) {
    switch (type) {
        case CurrencyPanelType::Regular:
            return "Regular";
        case CurrencyPanelType::TotalCoin:
            return "TotalCoin";
        case CurrencyPanelType::LevelEndCoin:
            return "LevelEndCoin";
    }
    return "Unknown";
}

const char* ToString(CurrencyAnimationType type) {
    switch (type) {
        case CurrencyAnimationType::Instant:
            return "Instant";
        case CurrencyAnimationType::Animated:
            return "Animated";
        case CurrencyAnimationType::Flow:
            return "Flow";
    }
    return "Unknown";
}

const char* ToString(std::optional<CurrencyType> type) {
    // The dereferenced value selects the plain CurrencyType overload, so this does not call
    // itself.
    return type ? ToString(*type) : "none";
}

std::optional<CurrencyType> ParseCurrencyType(std::string_view name) {
    // The list is kept by hand: a new currency must be added here or its name will not parse. The
    // match is exact, so "coin" gives none.
    for (CurrencyType t : {CurrencyType::Money, CurrencyType::Coin, CurrencyType::Diamond}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}
