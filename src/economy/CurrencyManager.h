// The currency store: one balance per currency in the preference store, credits and debits,
// this session's earnings, and the two static events that announce every change. Lives in
// the game scene; callers go through the static operations, which act on Instance().
//
// A credit that comes with a sender (a place in the world) is only announced here; a Flow
// counter of that currency lets it fly and books it when it lands (UiCurrency,
// CurrencyFlow*). Payments are made by the caller: compare GetAmount with the price, then
// CurrencyAdd(-price). The store refuses nothing, so a debit beyond the balance goes negative.
#pragma once

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "economy/CurrencyDefinition.h"
#include "economy/CurrencyTypes.h"
#include "engine/core/Event.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class Transform;
}
class CurrencyFlow;
class CurrencyFlowObject;
class CurrencyFlowParticle;

class CurrencyManager : public MonoSingleton<CurrencyManager> {
    LW_COMPONENT(CurrencyManager)

    using Currency = std::optional<CurrencyType>;  // none = DefaultCurrencyType

    // --- settings ---------------------------------------------------------------------------
    CurrencyType DefaultCurrencyType = CurrencyType::Coin;
    // Every currency of the game, at most one definition per type.
    std::vector<CurrencyDefinition> allCurrencies;

    // Raised for every credit or debit, booked or still travelling. senderPos is a same-frame
    // borrow (none for a change booked at once).
    static inline engine::Event<engine::Transform*, double, CurrencyFlowObjectType, CurrencyType>
        OnCurrencyChange{"OnCurrencyChange", {"senderPos", "amount", "objectType", "type"}};
    // Raised after every write of a stored balance, with the currency exactly as the caller
    // passed it (none when the caller meant the default).
    static inline engine::Event<Currency> OnCurrencyValueChanged{"OnCurrencyValueChanged",
                                                                 {"type"}};

    // --- static operations ------------------------------------------------------------------
    static double GetAmount(Currency currency = std::nullopt);
    // Booked at once; a negative amount is a payment.
    static void CurrencyAdd(double amount, Currency currency = std::nullopt);
    // Announced credits that fly from senderPos (as an interface sprite, as the world object
    // at senderPos, as a particle burst there) and are booked when they land.
    static void CurrencyAddFlow(double amount, engine::Transform* senderPos,
                                Currency currency = std::nullopt);
    static void CurrencyAddObject(double amount, engine::Transform* senderPos,
                                  Currency currency = std::nullopt);
    static void CurrencyAddParticle(double amount, engine::Transform* senderPos,
                                    Currency currency = std::nullopt);
    // Earnings since this manager was created (credits only), 0 for a currency without any.
    static double GetSessionAmount(Currency currency = std::nullopt);
    // Same-frame borrow; none (logged) for a currency without a definition.
    static const CurrencyDefinition* GetCurrencyDefinition(Currency currency = std::nullopt);
    // A flight of that currency from the pool, active and initialised; none (logged) when the
    // currency or its template is missing.
    static CurrencyFlow* GetCurrencyFlow(CurrencyType type);
    static CurrencyFlowObject* GetCurrencyFlowObject(CurrencyType type);
    static CurrencyFlowParticle* GetCurrencyFlowParticle(CurrencyType type);

    // The default currency's stored balance and session entry. The writes raise no event.
    static double Amount();
    static void SetAmount(double value);
    static double SessionAmount();
    static void SetSessionAmount(double value);

    // One booking per announced credit. A Flow counter asks this before it starts a flight
    // for an announcement: the first asker gets true, every later one false, so two Flow
    // counters of one currency cannot book the same coins twice. Outside an announcement it
    // is always true.
    static bool ClaimFlowBooking();

    void Awake() override;

    const std::map<CurrencyType, double>& sessionAmounts() const { return sessionAmounts_; }

private:
    void AddAmount(double amount, Currency currency, engine::Transform* senderPos,
                   CurrencyFlowObjectType objectType);
    void ChangeAmount(double diff, Currency currency);
    void SetAmount(double value, Currency currency);
    void AddSessionAmount(double amount, CurrencyType currencyType);
    void GenerateFastCurrencies();
    double _GetAmount(Currency currency);
    double _GetSessionAmount(Currency currency) const;
    const CurrencyDefinition* _GetCurrencyDefinition(Currency currency);
    const CurrencyDefinition* defaultCurrency();

    std::map<CurrencyType, double> sessionAmounts_;
    // Index into allCurrencies by type, built on first use. Kept per manager rather than for
    // the whole process, so a scene built with other definitions never reads stale ones.
    std::unordered_map<CurrencyType, std::size_t> allCurrenciesFast_;
    bool fastBuilt_ = false;
    std::optional<std::size_t> defaultCurrency_;
    bool defaultLooked_ = false;

    static inline bool* flowClaim_ = nullptr;  // the announcement being dispatched, if any
};
