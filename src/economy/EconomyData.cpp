/*
 * Reads the currency and upgrade JSON into typed definitions and gives up on a file at the first
 * rule it breaks. The text is parsed into a document, and a cursor that knows its own JSON path is
 * handed down through the readers. A failed check throws, and one guard around the reader turns
 * that into an error text. Rules that need the whole list, such as links between upgrades, are
 * checked after the entries have been read. The entry points are layered from folder to file to
 * text, so text can also be read without a file on disk.
 */
#include "economy/EconomyData.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "toolkit/save/DataFile.h"

namespace {

using nlohmann::json;

// Thrown inside the readers only; the public functions turn it into a DataLoad error.
struct DataError {
    // Slash-separated with array indexes, such as "/currencies/0/key"; a lone "/" is the whole
    // document.
    std::string path;
    std::string expected;
    std::string found;
};

// A reference to one JSON value together with the path that led to it, so that a message can say
// where the trouble is. It does not own the value, so the document must outlive the Node; Guarded
// keeps `doc` alive for the whole read. The typed getters return a checked value or throw.
class Node {
public:
    Node(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const json& value() const { return value_; }
    // The path is stored empty at the root, so that children can append "/key" without doubling
    // the slash. root_ is static because a reference to it is returned.
    const std::string& path() const { return path_.empty() ? root_ : path_; }

    // A null is reported as "none", like an absent field. The noreturn mark lets a getter such as
    // Enum end on this call without a return value.
    [[noreturn]] void Fail(const std::string& expected) const {
        throw DataError{path(), expected, value_.is_null() ? "none" : datafile::JsonFound(value_)};
    }

    // For a required field. A missing one is reported at the path of the object that lacks it,
    // with the field's name in the expectation.
    Node At(const std::string& key) const {
        RequireObject();
        auto it = value_.find(key);
        if (it == value_.end()) throw DataError{path(), "a field \"" + key + "\"", "none"};
        return Child(key);
    }
    // For an optional field. Only absence gives nullopt: a field written as null comes back as a
    // Node, and its typed getter then fails.
    std::optional<Node> Find(const std::string& key) const {
        RequireObject();
        auto it = value_.find(key);
        if (it == value_.end()) return std::nullopt;
        return Child(key);
    }
    // The index is not checked here. Callers bound it by ArraySize, which also fails when the
    // value is not an array.
    Node operator[](std::size_t index) const {
        return Node(value_[index], path_ + "/" + std::to_string(index));
    }
    std::size_t ArraySize() const {
        if (!value_.is_array()) Fail("an array");
        return value_.size();
    }
    void RequireObject() const {
        if (!value_.is_object()) Fail("an object");
    }
    // Refuses keys outside `allowed`, so a misspelt optional field is not silently ignored.
    void OnlyKeys(std::initializer_list<const char*> allowed) const {
        RequireObject();
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) {
                std::string list;
                for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
                // Fails at the stray key itself: an unknown "colour" in the first currency is
                // reported at /currencies/0/colour along with the names that are accepted.
                Child(it.key()).Fail("no such field (known fields: " + list + ")");
            }
        }
    }

    std::string String() const {
        if (!value_.is_string()) Fail("a string");
        return value_.get<std::string>();
    }
    // Blanks, tabs and line breaks alone count as empty. Other text is returned untrimmed, so "a"
    // and " a" remain two different ids.
    std::string NonEmptyString() const {
        std::string s = String();
        if (s.find_first_not_of(" \t\r\n") == std::string::npos) Fail("a non-empty string");
        return s;
    }
    bool Bool() const {
        if (!value_.is_boolean()) Fail("true or false");
        return value_.get<bool>();
    }
    double Number() const {
        if (!value_.is_number()) Fail("a number");
        double d = value_.get<double>();
        if (!std::isfinite(d)) Fail("a finite number");
        return d;
    }
    double NumberAtLeast(double min) const {
        double d = Number();
        if (d < min) Fail("a number of at least " + Text(min));
        return d;
    }
    double PositiveNumber() const {
        double d = Number();
        if (d <= 0.0) Fail("a number above 0");
        return d;
    }
    // Goes by how the number is written: 15 passes, 15.0 does not. The upper limit of 1000000000
    // fits an int, so the cast cannot change the value.
    int IntAtLeast(int min) const {
        if (!value_.is_number_integer()) Fail("a whole number");
        auto v = value_.get<long long>();
        if (v < min || v > 1000000000) Fail("a whole number from " + std::to_string(min));
        return static_cast<int>(v);
    }
    // `parse` alone decides what is accepted, while `names` only feeds the message. A new enum
    // value therefore has to be added in both places.
    template <class E>
    E Enum(std::optional<E> (*parse)(std::string_view),
           std::initializer_list<const char*> names) const {
        std::string list;
        for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
        if (!value_.is_string()) Fail("one of " + list);
        if (auto e = parse(value_.get<std::string>())) return *e;
        Fail("one of " + list);
    }

private:
    // Stream output drops trailing zeros, so a minimum of 0.0 reads "0", where std::to_string
    // would give "0.000000".
    static std::string Text(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    // Both arms of the conditional are const json lvalues, so no temporary copy is made and the
    // Node refers to the document itself. The null for an absent key is static, which gives the
    // reference something lasting to bind to.
    Node Child(const std::string& key) const {
        static const json missing;
        auto it = value_.find(key);
        return Node(it == value_.end() ? missing : *it, path_ + "/" + key);
    }

    const json& value_;
    std::string path_;
    static inline const std::string root_ = "/";
};

// Compares with ToString instead of its own texts, so reading and printing a base cannot drift
// apart. An unknown name gives nullopt, which Enum turns into an error.
std::optional<BaseType> ParseBaseType(std::string_view name) {
    for (auto t : {BaseType::None, BaseType::Base1, BaseType::Base2, BaseType::Base3}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}

constexpr std::initializer_list<const char*> kCurrencyNames = {"Money", "Coin", "Diamond"};
constexpr std::initializer_list<const char*> kUpgradeNames = {
    "PlayerSpeed", "PlayerCapacity", "PlayerIncome", "GunSpeed", "GunPower", "WallHealth"};
constexpr std::initializer_list<const char*> kIncreaseNames = {"Linear", "Exponential", "Custom"};
constexpr std::initializer_list<const char*> kBaseNames = {"None", "Base1", "Base2", "Base3"};

// Parses first and reads second, since the two steps fail with different exceptions. The value is
// set only when `read` returns normally. What `read` returns must own its data, because `doc` and
// the Nodes pointing into it end with this call.
template <class T, class Fn>
DataLoad<T> Guarded(const std::string& text, const std::string& fileLabel, Fn read) {
    DataLoad<T> out;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // parse_error for bad text; out_of_range for a number past double's range ("1e999").
        out.error =
            fileLabel + ": /: expected valid JSON, got text that does not parse (" + e.what() + ")";
        return out;
    }
    try {
        out.value = read(Node(doc, ""));
    } catch (const DataError& e) {
        out.error = datafile::DataError(fileLabel, e.path, e.expected, e.found);
        out.value.reset();
    }
    return out;
}

CurrencyData ReadCurrencies(const Node& root) {
    root.OnlyKeys({"defaultCurrencyType", "currencies"});
    CurrencyData data;
    data.defaultCurrencyType =
        root.At("defaultCurrencyType").Enum<CurrencyType>(&ParseCurrencyType, kCurrencyNames);
    Node list = root.At("currencies");
    std::set<CurrencyType> types;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < list.ArraySize(); ++i) {
        Node c = list[i];
        c.OnlyKeys({"type", "key", "flowTemplate", "flowObjectTemplate", "flowParticleTemplate"});
        CurrencyDefinition def;
        Node type = c.At("type");
        def.Type = type.Enum<CurrencyType>(&ParseCurrencyType, kCurrencyNames);
        // insert reports false in `second` when the type is already in the set, so the error
        // points at the later of two duplicates. The key check below works the same way.
        if (!types.insert(def.Type).second) type.Fail("a currency not defined before in the list");
        Node key = c.At("key");
        def.Key = key.NonEmptyString();
        if (!keys.insert(def.Key).second) key.Fail("a key no other currency uses");
        // The template fields must be present but may be empty; AddCurrencyFlightTemplates builds
        // nothing for an empty name.
        def.CurrencyFlowTemplate = c.At("flowTemplate").String();
        def.CurrencyFlowObjectTemplate = c.At("flowObjectTemplate").String();
        def.CurrencyFlowParticleTemplate = c.At("flowParticleTemplate").String();
        data.currencies.push_back(std::move(def));
    }
    // Has to wait until the list is read. A default of "Diamond" with only Money and Coin defined
    // fails here, and so does an empty list, which defines no type.
    if (!types.count(data.defaultCurrencyType)) {
        root.At("defaultCurrencyType").Fail("a currency that has a definition in \"currencies\"");
    }
    return data;
}

// Neutral form of one curve, used for price and power alike; ReadUpgrades copies it into the
// matching fields of the upgrade. Parts that the chosen kind does not use keep the defaults given
// here.
struct CurveRead {
    UpgradeIncreaseType kind = UpgradeIncreaseType::Linear;
    double base = 0.0;
    double increment = 0.0;
    double modifier = 1.0;
    engine::AnimationCurve curve;
};

CurveRead ReadCurve(const Node& n) {
    n.RequireObject();
    CurveRead out;
    // The kind comes first because it decides which other keys are allowed: a "modifier" beside
    // "Linear" is refused, not ignored.
    out.kind =
        n.At("increase").Enum<UpgradeIncreaseType>(&ParseUpgradeIncreaseType, kIncreaseNames);
    switch (out.kind) {
        case UpgradeIncreaseType::Linear:
            n.OnlyKeys({"increase", "base", "increment"});
            out.base = n.At("base").Number();
            out.increment = n.At("increment").Number();
            break;
        case UpgradeIncreaseType::Exponential:
            n.OnlyKeys({"increase", "base", "modifier"});
            out.base = n.At("base").Number();
            // Must be above 0, since a negative factor raised to the level would flip the sign
            // from one level to the next.
            out.modifier = n.At("modifier").PositiveNumber();
            break;
        case UpgradeIncreaseType::Custom: {
            n.OnlyKeys({"increase", "keys"});
            Node keys = n.At("keys");
            if (keys.ArraySize() == 0) keys.Fail("at least one key");
            // Lies below any finite time, so the first key passes. After it the times must
            // strictly rise: 0, 5, 5 fails at the third key.
            double lastTime = -INFINITY;
            for (std::size_t i = 0; i < keys.ArraySize(); ++i) {
                Node k = keys[i];
                k.OnlyKeys({"time", "value", "inTangent", "outTangent"});
                Node time = k.At("time");
                double t = time.Number();
                if (t <= lastTime) time.Fail("a time later than the key before");
                lastTime = t;
                float v = static_cast<float>(k.At("value").Number());
                auto in = k.Find("inTangent");
                auto outT = k.Find("outTangent");
                // Giving one tangent is enough to set both, the absent one being 0. With neither,
                // the two-argument AddKey settles the tangents.
                if (in || outT) {
                    out.curve.AddKey(engine::Keyframe{
                        static_cast<float>(t), v, in ? static_cast<float>(in->Number()) : 0.f,
                        outT ? static_cast<float>(outT->Number()) : 0.f});
                } else {
                    out.curve.AddKey(static_cast<float>(t), v);
                }
            }
            break;
        }
    }
    return out;
}

// Works in three passes: build the upgrades, turn connected ids into pointers, then check that no
// type is absent. The links need their own pass because an entry may name an upgrade further down
// the list.
std::vector<std::shared_ptr<PermaUpgrade>> ReadUpgrades(const Node& root) {
    root.OnlyKeys({"upgrades"});
    Node list = root.At("upgrades");
    std::vector<std::shared_ptr<PermaUpgrade>> out;
    // Runs parallel to `out`: the same index means the same upgrade. The Node is kept beside the
    // id so that a bad link found later is still reported at its own path.
    std::vector<std::vector<std::pair<std::string, Node>>> connections;
    std::set<std::string> ids;
    std::set<std::pair<UpgradeType, BaseType>> slots;
    for (std::size_t i = 0; i < list.ArraySize(); ++i) {
        Node n = list[i];
        n.OnlyKeys({"id", "type", "name", "currency", "isUnlockable", "unlockPrice", "maxLevel",
                    "availableAtLevel", "baseType", "connectedUpgrades", "price", "power",
                    "levelTextFormat", "upgradeTextFormat", "priceTextFormat", "icon"});
        auto u = std::make_shared<PermaUpgrade>();
        Node id = n.At("id");
        u->id = id.NonEmptyString();
        if (!ids.insert(u->id).second) id.Fail("an id no other upgrade uses (it is a save key)");
        u->type = n.At("type").Enum<UpgradeType>(&ParseUpgradeType, kUpgradeNames);
        u->upgradeName = n.At("name").String();
        u->currencyType = n.At("currency").Enum<CurrencyType>(&ParseCurrencyType, kCurrencyNames);
        if (auto f = n.Find("isUnlockable")) u->isUnlockable = f->Bool();
        // An unlockable upgrade must state its unlock price. For the others the field is optional,
        // but it is still checked when given.
        if (u->isUnlockable) {
            u->unlockPrice = n.At("unlockPrice").NumberAtLeast(0.0);
        } else if (auto f = n.Find("unlockPrice")) {
            u->unlockPrice = f->NumberAtLeast(0.0);
        }
        u->maxLevel = n.At("maxLevel").IntAtLeast(1);
        if (auto f = n.Find("availableAtLevel")) u->availableAtLevel = f->IntAtLeast(0);
        if (auto f = n.Find("baseType")) {
            u->baseType = f->Enum<BaseType>(&ParseBaseType, kBaseNames);
        }
        // The pair has to be unique, not the type alone: WallHealth may appear for Base1 and again
        // for Base2, but not twice for Base1. An entry without "baseType" takes part with the
        // field's default.
        if (!slots.insert({u->type, u->baseType}).second) {
            n.At("type").Fail(std::string("one upgrade per type and base (") + ToString(u->type) +
                              " for " + ToString(u->baseType) + " is defined before)");
        }
        CurveRead price = ReadCurve(n.At("price"));
        u->priceIncreaseType = price.kind;
        u->upgradeBasePrice = price.base;
        u->linearPriceIncrease = price.increment;
        u->exponentialPriceModifier = price.modifier;
        u->customPriceCurve = price.curve;
        CurveRead power = ReadCurve(n.At("power"));
        u->powerIncreaseType = power.kind;
        u->upgradeBasePower = power.base;
        u->linearPowerIncrease = power.increment;
        u->exponentialPowerModifier = power.modifier;
        u->customPowerCurve = power.curve;
        if (auto f = n.Find("levelTextFormat")) u->levelTextFormat = f->String();
        if (auto f = n.Find("upgradeTextFormat")) u->upgradeTextFormat = f->String();
        if (auto f = n.Find("priceTextFormat")) u->priceTextFormat = f->String();
        if (auto f = n.Find("icon")) u->upgradeButtonIcon = f->String();

        // Added even when the upgrade has no links, which keeps the indexes in step with `out`.
        connections.emplace_back();
        if (auto f = n.Find("connectedUpgrades")) {
            for (std::size_t k = 0; k < f->ArraySize(); ++k) {
                Node c = (*f)[k];
                connections.back().emplace_back(c.NonEmptyString(), c);
            }
        }
        out.push_back(std::move(u));
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (const auto& [target, node] : connections[i]) {
            if (target == out[i]->id) node.Fail("the id of another upgrade, not its own");
            std::shared_ptr<PermaUpgrade> found;
            // At most one upgrade can match, because duplicate ids were refused in the first pass.
            for (const auto& u : out) {
                if (u->id == target) found = u;
            }
            if (!found) node.Fail("the id of an upgrade in this file");
            out[i]->connectedUpgrades.push_back(found);
        }
    }
    // Relies on the enum's values running from 0 to kUpgradeTypeCount - 1 without gaps. One
    // upgrade of a type is enough, whichever base it is for.
    for (int t = 0; t < kUpgradeTypeCount; ++t) {
        bool present = false;
        for (const auto& u : out) present = present || u->type == static_cast<UpgradeType>(t);
        if (!present) {
            list.Fail(std::string("an upgrade of type ") + ToString(static_cast<UpgradeType>(t)) +
                      " (the game reads all six)");
        }
    }
    return out;
}

// ReadDataFile returns a message on failure and fills `text` on success; this turns that into an
// optional, with the message put in `error`.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (auto e = datafile::ReadDataFile(file.string(), text)) {
        error = *e;
        return std::nullopt;
    }
    return text;
}

}  // namespace

DataLoad<CurrencyData> ParseCurrencyData(const std::string& text, const std::string& fileLabel) {
    return Guarded<CurrencyData>(text, fileLabel, &ReadCurrencies);
}

DataLoad<std::vector<std::shared_ptr<PermaUpgrade>>> ParseUpgradeData(
    const std::string& text, const std::string& fileLabel) {
    return Guarded<std::vector<std::shared_ptr<PermaUpgrade>>>(text, fileLabel, &ReadUpgrades);
}

DataLoad<CurrencyData> LoadCurrencyData(const std::filesystem::path& file) {
    DataLoad<CurrencyData> out;
    auto text = ReadFile(file, out.error);
    // After a failed read `out` carries only the error. Otherwise the parser's result is returned,
    // with the file's path as its label.
    return text ? ParseCurrencyData(*text, file.string()) : out;
}

DataLoad<std::vector<std::shared_ptr<PermaUpgrade>>> LoadUpgradeData(
    const std::filesystem::path& file) {
    DataLoad<std::vector<std::shared_ptr<PermaUpgrade>>> out;
    auto text = ReadFile(file, out.error);
    return text ? ParseUpgradeData(*text, file.string()) : out;
}

DataLoad<EconomyData> LoadEconomyData(const std::filesystem::path& dataDir) {
    DataLoad<EconomyData> out;
    // The upgrades file is not opened if this one fails, so the caller gets one error at a time.
    auto currencies = LoadCurrencyData(dataDir / "currencies.json");
    if (!currencies) {
        out.error = currencies.error;
        return out;
    }
    auto upgrades = LoadUpgradeData(dataDir / "upgrades.json");
    if (!upgrades) {
        out.error = upgrades.error;
        return out;
    }
    // Reached only with both parts loaded, so the result is never half filled.
    out.value = EconomyData{std::move(*currencies.value), std::move(*upgrades.value)};
    return out;
}
