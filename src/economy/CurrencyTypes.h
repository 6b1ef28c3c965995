// The enumerations of the currency store and its counters, in a light header so that payers
// and read-outs can name a currency without pulling in the manager.
#pragma once

#include <optional>
#include <string_view>

enum class CurrencyType { Money = 0, Coin = 1, Diamond = 2 };

// How a credit from the world travels to its counter.
enum class CurrencyFlowObjectType { UiSprite = 0, WorldObject = 1, Particle = 2 };

// What a counter shows: the live balance, the balance at enabling, or this session's earnings.
enum class CurrencyPanelType { Regular = 0, TotalCoin = 1, LevelEndCoin = 2 };

// How a counter follows changes.
enum class CurrencyAnimationType { Instant = 0, Animated = 1, Flow = 2 };

const char* ToString(CurrencyType type);
const char* ToString(CurrencyFlowObjectType type);
const char* ToString(CurrencyPanelType type);
const char* ToString(CurrencyAnimationType type);
// "none" for an absent currency (the event trace prints it so).
const char* ToString(std::optional<CurrencyType> type);

// Names as written in the data files ("Coin"); none for an unknown name.
std::optional<CurrencyType> ParseCurrencyType(std::string_view name);
