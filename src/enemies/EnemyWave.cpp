/*
 * Builds wave tables, and the catalogue of their file names, from JSON and checks each value on
 * the way. The Load functions read a file and hand its text to the matching Parse function, which
 * walks the document from the root down. A broken rule throws ParseError, and the public functions
 * turn it into the result's error text, so callers see no exception for it. Optional members left
 * out keep the defaults of their structs.
 */
#include "enemies/EnemyWave.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "toolkit/save/DataFile.h"

using nlohmann::json;

// Adds up the entries of all groups: groups of 6 + 2 and 8 give 16. The nest raises its count by
// this number, so it must match what the spawn loops attempt.
int Wave::TotalSpawnAmount() const {
    int total = 0;
    for (const WaveData& group : WaveSpawnDataList) {
        for (const SpawnData& entry : group.WaveSpawnData) total += entry.SpawnAmount;
    }
    return total;
}

// Null only for an empty table; otherwise the index is pulled into range, so -1 gives the first
// wave and 12 of 10 gives the last. The pointer leads into Waves and is lost when the table is
// replaced.
const Wave* EnemyWave::WaveAt(int index) const {
    if (Waves.empty()) return nullptr;
    const int last = static_cast<int>(Waves.size()) - 1;
    return &Waves[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

namespace {

// A refusal that names where and what: "<file>: <path>: expected <what>, got <found>".
struct ParseError {
    // Not derived from std::exception, so it has to be caught by this very type.
    std::string text;
};

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        // The library keeps signed and unsigned integers apart; for the reader of a message they
        // are the same.
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

[[noreturn]] void Fail(std::string_view source, const std::string& path, const std::string& what,
                       const std::string& found) {
    throw ParseError{std::string(source) + ": " + path + ": expected " + what + ", got " + found};
}

// The reference leads into obj, so the document must outlive its use.
const json& Member(const json& obj, const char* key, std::string_view source,
                   const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(source, path, std::string("a member \"") + key + "\"", "none");
    return *it;
}

// Catches misspelt members, which would otherwise be passed over and leave a default in force
// unnoticed. The message lists the names that are allowed.
void RejectUnknown(const json& obj, std::initializer_list<const char*> known,
                   std::string_view source, const std::string& path) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(source, path + "." + it.key(), "one of the members " + list, "an unknown member");
        }
    }
}

// Only a missing member gives the fallback; a value of another kind, such as 0 or "true", is
// refused.
bool ReadBool(const json& obj, const char* key, bool fallback, std::string_view source,
              const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) Fail(source, path + "." + key, "true or false", KindOf(*it));
    return it->get<bool>();
}

EnemyType ReadType(const json& j, std::string_view source, const std::string& path) {
    if (!j.is_string())
        Fail(source, path, "a zombie type name (ZombieA, ZombieB, ZombieC)", KindOf(j));
    const std::string name = j.get<std::string>();
    // Names are compared exactly, including case. A new type must be added to this list, and to
    // the messages, before a table can use it.
    for (EnemyType t : {EnemyType::ZombieA, EnemyType::ZombieB, EnemyType::ZombieC}) {
        if (name == ToString(t)) return t;
    }
    Fail(source, path, "a zombie type name (ZombieA, ZombieB, ZombieC)", "\"" + name + "\"");
}

// Gives back the array it was passed, so it can be wrapped around Member in a single expression.
const json& NonEmptyArray(const json& j, std::string_view source, const std::string& path,
                          const char* what) {
    if (!j.is_array()) Fail(source, path, std::string("an array of ") + what, KindOf(j));
    if (j.empty()) Fail(source, path, std::string("at least one ") + what, "an empty array");
    return j;
}

// Goes down from waves to groups to entries, extending the path at each level so that a message
// points to the exact spot, such as $.Waves[0].WaveSpawnDataList[1]. At each level the kind is
// checked before members are looked up.
EnemyWave Parse(const json& root, std::string_view source) {
    if (!root.is_object()) Fail(source, "$", "an object with \"Waves\"", KindOf(root));
    // A "comment" is allowed here, in waves and in groups, and is ignored; entries do not take
    // one.
    RejectUnknown(root, {"Waves", "comment"}, source, "$");
    const json& waves =
        NonEmptyArray(Member(root, "Waves", source, "$"), source, "$.Waves", "wave");
    EnemyWave table;
    for (std::size_t wi = 0; wi < waves.size(); ++wi) {
        const std::string wpath = "$.Waves[" + std::to_string(wi) + "]";
        const json& jw = waves[wi];
        if (!jw.is_object()) Fail(source, wpath, "a wave object", KindOf(jw));
        RejectUnknown(jw, {"IsHorde1", "IsHorde2", "WaveSpawnDataList", "SpawnInterval", "comment"},
                      source, wpath);
        Wave w;
        w.IsHorde1 = ReadBool(jw, "IsHorde1", false, source, wpath);
        w.IsHorde2 = ReadBool(jw, "IsHorde2", false, source, wpath);
        if (auto it = jw.find("SpawnInterval"); it != jw.end()) {
            if (!it->is_number())
                Fail(source, wpath + ".SpawnInterval", "a number of seconds", KindOf(*it));
            const double v = it->get<double>();
            // Written as a negation so that NaN, for which every comparison is false, is refused
            // as well.
            if (!(v >= 0.0) || v > 3600.0) {
                Fail(source, wpath + ".SpawnInterval", "seconds from 0 to 3600", std::to_string(v));
            }
            w.SpawnInterval = static_cast<float>(v);
        }
        const std::string gpath = wpath + ".WaveSpawnDataList";
        const json& groups =
            NonEmptyArray(Member(jw, "WaveSpawnDataList", source, wpath), source, gpath, "group");
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const std::string gp = gpath + "[" + std::to_string(gi) + "]";
            const json& jg = groups[gi];
            if (!jg.is_object())
                Fail(source, gp, "a group object with \"WaveSpawnData\"", KindOf(jg));
            RejectUnknown(jg, {"WaveSpawnData", "comment"}, source, gp);
            const std::string epath = gp + ".WaveSpawnData";
            const json& entries =
                NonEmptyArray(Member(jg, "WaveSpawnData", source, gp), source, epath, "entry");
            WaveData group;
            for (std::size_t ei = 0; ei < entries.size(); ++ei) {
                const std::string ep = epath + "[" + std::to_string(ei) + "]";
                const json& je = entries[ei];
                if (!je.is_object()) Fail(source, ep, "an entry object", KindOf(je));
                RejectUnknown(je, {"SpawnType", "SpawnAmount"}, source, ep);
                SpawnData entry;
                entry.SpawnType =
                    ReadType(Member(je, "SpawnType", source, ep), source, ep + ".SpawnType");
                if (auto it = je.find("SpawnAmount"); it != je.end()) {
                    // A number written with a decimal point counts as a float, so 3.0 is refused
                    // although its value is whole.
                    if (!it->is_number_integer()) {
                        Fail(source, ep + ".SpawnAmount", "a whole number from 1 to 10000",
                             KindOf(*it));
                    }
                    // Read wide and narrowed only after the range check, so 3000000000 is refused
                    // instead of wrapping into an int. An unsigned value too big even for this
                    // type turns negative and fails the lower bound.
                    const long long n = it->get<long long>();
                    if (n < 1 || n > 10000) {
                        Fail(source, ep + ".SpawnAmount", "a whole number from 1 to 10000",
                             std::to_string(n));
                    }
                    entry.SpawnAmount = static_cast<int>(n);
                }
                group.WaveSpawnData.push_back(entry);
            }
            w.WaveSpawnDataList.push_back(std::move(group));
        }
        table.Waves.push_back(std::move(w));
    }
    return table;
}

}  // namespace

EnemyWaveLoadResult ParseEnemyWave(const nlohmann::json& json, std::string_view source) {
    EnemyWaveLoadResult result;
    try {
        // Assigned only when the whole document has passed, so a failure leaves no half-filled
        // table behind.
        result.table = Parse(json, source);
    } catch (const ParseError& e) {
        result.error = e.text;
    }
    return result;
}

EnemyWaveLoadResult ParseEnemyWave(std::string_view text, std::string_view source) {
    json root;
    // A value in e means that the text could not be parsed; its message is passed on as it is.
    if (auto e = datafile::ParseDataJson(std::string(text), std::string(source), root, "$")) {
        EnemyWaveLoadResult result;
        result.error = *e;
        return result;
    }
    return ParseEnemyWave(root, source);
}

EnemyWaveLoadResult LoadEnemyWave(const std::string& path) {
    std::string text;
    if (auto e = datafile::ReadDataFile(path, text)) {
        EnemyWaveLoadResult result;
        result.error = *e;
        return result;
    }
    // The path doubles as the source name at the head of the error messages.
    return ParseEnemyWave(std::string_view(text), std::string_view(path));
}

EnemyWaveCatalogueLoadResult LoadEnemyWaveCatalogue(const std::string& path) {
    std::string text;
    if (auto e = datafile::ReadDataFile(path, text)) {
        EnemyWaveCatalogueLoadResult result;
        result.error = *e;
        return result;
    }
    return ParseEnemyWaveCatalogue(text, path);
}

// Checks the list of file names and the optional repeatIndex; the named wave tables themselves are
// not opened here.
EnemyWaveCatalogueLoadResult ParseEnemyWaveCatalogue(const std::string& text,
                                                     const std::string& path) {
    EnemyWaveCatalogueLoadResult result;
    json root;
    if (auto e = datafile::ParseDataJson(text, path, root, "$")) {
        result.error = *e;
        return result;
    }
    try {
        if (!root.is_object()) Fail(path, "$", "an object with \"levels\"", KindOf(root));
        RejectUnknown(root, {"levels", "repeatIndex", "comment"}, path, "$");
        const json& levels = NonEmptyArray(Member(root, "levels", path, "$"), path, "$.levels",
                                           "wave table file name");
        EnemyWaveCatalogue cat;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The string test must come first: reading another kind as a string throws the
            // library's own exception, which the handler below does not catch.
            if (!levels[i].is_string() ||
                !datafile::IsPlainFileName(levels[i].get<std::string>())) {
                Fail(path, "$.levels[" + std::to_string(i) + "]",
                     "the name of a .json file in the same folder", datafile::JsonFound(levels[i]));
            }
            cat.levels.push_back(levels[i].get<std::string>());
        }
        if (auto it = root.find("repeatIndex"); it != root.end()) {
            // The list has at least one name by now, so size() - 1 cannot wrap; five levels allow
            // 0 to 4.
            const std::string range =
                "a whole number from 0 to " + std::to_string(cat.levels.size() - 1);
            if (!it->is_number_integer()) Fail(path, "$.repeatIndex", range, KindOf(*it));
            const long long r = it->get<long long>();
            // The size is cast to a signed type so that both sides compare as signed numbers.
            if (r < 0 || r >= static_cast<long long>(cat.levels.size())) {
                Fail(path, "$.repeatIndex", range, std::to_string(r));
            }
            cat.repeatIndex = static_cast<int>(r);
        }
        // Handed over last, so a bad repeatIndex yields an error and no catalogue, even if all
        // names were good.
        result.catalogue = std::move(cat);
    } catch (const ParseError& e) {
        result.error = e.text;
    }
    return result;
}
