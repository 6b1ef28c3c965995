/*
 * Changes balances through the currency definitions and routes each credit or debit as a booking
 * or an announcement. The static operations that need a manager do nothing, or return zero or
 * null, when Instance() gives none. AddAmount makes the split: without a sender it writes the
 * balance at once, with one it only raises OnCurrencyChange, and a later CurrencyAdd from the
 * landed flight does the booking. Definitions are found through lookups built on first use, and
 * ClaimFlowBooking works on a flag owned by the announcement being dispatched.
 */
#include "economy/CurrencyManager.h"

#include <string>

#include "economy/CurrencyFlow.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyFlowParticle.h"
#include "engine/core/Log.h"
#include "toolkit/pool/ObjectPooler.h"

void CurrencyManager::Awake() {
    MonoSingleton<CurrencyManager>::Awake();
}

// --- static face ------------------------------------------------------------------------------

double CurrencyManager::GetAmount(Currency currency) {
    CurrencyManager* m = Instance();
    return m ? m->_GetAmount(currency) : 0.0;
}

void CurrencyManager::CurrencyAdd(double amount, Currency currency) {
    if (CurrencyManager* m = Instance()) {
        // Without a sender the flow type steers nothing in AddAmount; it is merely passed on to
        // the listeners.
        m->AddAmount(amount, currency, nullptr, CurrencyFlowObjectType::UiSprite);
    }
}

void CurrencyManager::CurrencyAddFlow(double amount, engine::Transform* senderPos,
                                      Currency currency) {
    if (CurrencyManager* m = Instance()) {
        m->AddAmount(amount, currency, senderPos, CurrencyFlowObjectType::UiSprite);
    }
}

void CurrencyManager::CurrencyAddObject(double amount, engine::Transform* senderPos,
                                        Currency currency) {
    if (CurrencyManager* m = Instance()) {
        m->AddAmount(amount, currency, senderPos, CurrencyFlowObjectType::WorldObject);
    }
}

void CurrencyManager::CurrencyAddParticle(double amount, engine::Transform* senderPos,
                                          Currency currency) {
    if (CurrencyManager* m = Instance()) {
        m->AddAmount(amount, currency, senderPos, CurrencyFlowObjectType::Particle);
    }
}

double CurrencyManager::GetSessionAmount(Currency currency) {
    CurrencyManager* m = Instance();
    return m ? m->_GetSessionAmount(currency) : 0.0;
}

const CurrencyDefinition* CurrencyManager::GetCurrencyDefinition(Currency currency) {
    CurrencyManager* m = Instance();
    return m ? m->_GetCurrencyDefinition(currency) : nullptr;
}

namespace {
// The member pointer picks which template name to read, so the three flight getters share one set
// of checks. A null definition returns quietly because the lookup has already logged it.
template <class T>
T* TakeFlight(const CurrencyDefinition* def, const std::string CurrencyDefinition::*field) {
    if (!def) return nullptr;
    const std::string& name = def->*field;
    if (name.empty()) {
        engine::LogError(std::string("Currency ") + ToString(def->Type) + " has no template for " +
                         engine::TypeName<T>());
        return nullptr;
    }
    return ObjectPooler::GetPooledObject<T>(name);
}
}  // namespace

CurrencyFlow* CurrencyManager::GetCurrencyFlow(CurrencyType type) {
    return TakeFlight<CurrencyFlow>(GetCurrencyDefinition(type),
                                    &CurrencyDefinition::CurrencyFlowTemplate);
}

CurrencyFlowObject* CurrencyManager::GetCurrencyFlowObject(CurrencyType type) {
    return TakeFlight<CurrencyFlowObject>(GetCurrencyDefinition(type),
                                          &CurrencyDefinition::CurrencyFlowObjectTemplate);
}

CurrencyFlowParticle* CurrencyManager::GetCurrencyFlowParticle(CurrencyType type) {
    return TakeFlight<CurrencyFlowParticle>(GetCurrencyDefinition(type),
                                            &CurrencyDefinition::CurrencyFlowParticleTemplate);
}

double CurrencyManager::Amount() {
    return GetAmount(std::nullopt);
}

void CurrencyManager::SetAmount(double value) {
    // Writes straight through the definition, which is why no event follows; the private overload
    // with a currency is the one that raises OnCurrencyValueChanged.
    if (const CurrencyDefinition* def = GetCurrencyDefinition(std::nullopt)) def->SetAmount(value);
}

double CurrencyManager::SessionAmount() {
    return GetSessionAmount(std::nullopt);
}

void CurrencyManager::SetSessionAmount(double value) {
    // Replaces the entry instead of adding to it, and creates it if the currency has earned
    // nothing yet.
    if (CurrencyManager* m = Instance()) m->sessionAmounts_[m->DefaultCurrencyType] = value;
}

bool CurrencyManager::ClaimFlowBooking() {
    // A null pointer means that no announcement is running, so there is no rival counter to guard
    // against.
    if (!flowClaim_) return true;
    if (*flowClaim_) return false;
    *flowClaim_ = true;
    return true;
}

// --- the one path of every change ---------------------------------------------------------------

void CurrencyManager::AddAmount(double amount, Currency currency, engine::Transform* senderPos,
                                CurrencyFlowObjectType objectType) {
    // OnCurrencyChange and the session entry need a concrete type, while ChangeAmount gets the
    // optional unchanged because its own event reports it as passed.
    const CurrencyType resolved = currency.value_or(DefaultCurrencyType);
    if (!senderPos) {
        // The balance is written first, so listeners of either event read the new one. The session
        // entry follows after the events, so a listener that reads it during the dispatch does not
        // see this credit yet. A payment of -50 lowers the balance and leaves the session earnings
        // alone.
        ChangeAmount(amount, currency);
        OnCurrencyChange.Invoke(nullptr, amount, objectType, resolved);
        if (amount > 0) AddSessionAmount(amount, resolved);
        return;
    }
    // An announcement: one claim slot per dispatch, restored for nested announcements made
    // by listeners.
    bool claimed = false;
    bool* outer = flowClaim_;
    flowClaim_ = &claimed;
    OnCurrencyChange.Invoke(senderPos, amount, objectType, resolved);
    // claimed lives in this stack frame, so the pointer must be put back before returning or it
    // would dangle. Restoring the outer slot, not null, keeps the claim state of an announcement
    // that is still being dispatched further up.
    flowClaim_ = outer;
}

void CurrencyManager::ChangeAmount(double diff, Currency currency) {
    const CurrencyDefinition* def = _GetCurrencyDefinition(currency);
    if (!def) return;  // logged by the lookup; nothing is written
    // No lower bound is applied: 20 with a diff of -30 is stored as -10.
    def->SetAmount(def->Amount() + diff);
    OnCurrencyValueChanged.Invoke(currency);
}

void CurrencyManager::SetAmount(double value, Currency currency) {
    const CurrencyDefinition* def = _GetCurrencyDefinition(currency);
    if (!def) return;
    def->SetAmount(value);
    OnCurrencyValueChanged.Invoke(currency);
}

void CurrencyManager::AddSessionAmount(double amount, CurrencyType currencyType) {
    // A missing entry starts at 0, so the first credit needs no special case.
    sessionAmounts_[currencyType] += amount;
}

void CurrencyManager::GenerateFastCurrencies() {
    allCurrenciesFast_.clear();
    for (std::size_t i = 0; i < allCurrencies.size(); ++i) {
        // try_emplace leaves an existing entry alone: for Coin, Diamond, Coin the map holds Coin
        // at 0 and Diamond at 1, and index 2 is logged.
        auto [it, added] = allCurrenciesFast_.try_emplace(allCurrencies[i].Type, i);
        if (!added) {
            // The loader refuses such data; a hand-built scene gets the first one.
            engine::LogError(std::string("Two definitions of currency ") +
                             ToString(allCurrencies[i].Type) + "; the first one is used");
        }
    }
    // Lookups do not rebuild the map after this, so a definition added to allCurrencies later
    // stays unknown to it.
    fastBuilt_ = true;
}

double CurrencyManager::_GetAmount(Currency currency) {
    const CurrencyDefinition* def = _GetCurrencyDefinition(currency);
    return def ? def->Amount() : 0.0;
}

double CurrencyManager::_GetSessionAmount(Currency currency) const {
    // Uses find because operator[] would insert an entry for a mere read, which a const method
    // cannot do.
    auto it = sessionAmounts_.find(currency.value_or(DefaultCurrencyType));
    return it == sessionAmounts_.end() ? 0.0 : it->second;
}

const CurrencyDefinition* CurrencyManager::_GetCurrencyDefinition(Currency currency) {
    // Naming the default currency explicitly takes the same path as passing none, so both give the
    // same definition.
    if (currency && *currency != DefaultCurrencyType) {
        if (!fastBuilt_) GenerateFastCurrencies();
        auto it = allCurrenciesFast_.find(*currency);
        // The map stores indexes, so the bound is checked again in case the vector has shrunk
        // since it was built.
        if (it == allCurrenciesFast_.end() || it->second >= allCurrencies.size()) {
            engine::LogError(std::string("No currency definition for ") + ToString(*currency));
            return nullptr;
        }
        // Points into the vector, so it is valid only until allCurrencies is resized or
        // reallocated.
        return &allCurrencies[it->second];
    }
    const CurrencyDefinition* def = defaultCurrency();
    if (!def) {
        engine::LogError(std::string("No currency definition for the default currency ") +
                         ToString(DefaultCurrencyType));
    }
    return def;
}

const CurrencyDefinition* CurrencyManager::defaultCurrency() {
    if (!defaultLooked_) {
        // Set before the search, so a failed search is remembered too and not repeated on each
        // call. The first match wins, in line with the map.
        defaultLooked_ = true;
        for (std::size_t i = 0; i < allCurrencies.size(); ++i) {
            if (allCurrencies[i].Type == DefaultCurrencyType) {
                defaultCurrency_ = i;
                break;
            }
        }
    }
    if (!defaultCurrency_ || *defaultCurrency_ >= allCurrencies.size()) return nullptr;
    return &allCurrencies[*defaultCurrency_];
}
