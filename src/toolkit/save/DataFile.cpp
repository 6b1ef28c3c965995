/*
 * Locates, reads and parses JSON data files, and reports failure as a returned message instead of
 * an exception. ReadDataFile and ParseDataJson return nullopt on success and a text built by
 * DataError otherwise, so a caller must test the result before using the output argument. The
 * usual path is DataFolder for the place, ReadDataFile for the text, then ParseDataJson for the
 * document. JsonFound and DataError also serve callers that check the parsed values themselves.
 */
#include "toolkit/save/DataFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace datafile {

std::string DataFolder() {
    // A variable that is set but empty counts as unset. It is looked up at each call.
    if (const char* env = std::getenv("LASTWALL_DATA"); env && *env) return env;
    return LASTWALL_DATA_DIR;
}

std::string JsonFound(const nlohmann::json& value) {
    // A damaged file may hold text that is not UTF-8: show it replaced, never throw.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t kLongest = 80;
    // The limit counts bytes, so a shortened text is 83 long with its dots.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

std::string DataError(const std::string& file, const std::string& path, const std::string& expected,
                      const std::string& found) {
    return file + ": " + path + ": expected " + expected + ", got " + found;
}

std::optional<std::string> ReadDataFile(const std::string& path, std::string& out) {
    // Passing an error code keeps these checks from throwing; a path that cannot be examined is
    // reported as missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return DataError(path, "/", "a data file", "no such file");
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        return DataError(path, "/", "a data file", "a folder or other non-file");
    }
    // Binary mode prevents newline translation, so the byte position in a parse message matches
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return DataError(path, "/", "a readable data file", "one that cannot be opened");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return DataError(path, "/", "a readable data file", "a read error");
    // Assigned just on success; the earlier returns leave out untouched. An empty file succeeds
    // with empty text and is then rejected by ParseDataJson.
    out = s.str();
    return std::nullopt;
}

std::optional<std::string> ParseDataJson(const std::string& text, const std::string& source,
                                         nlohmann::json& out, const char* root) {
    // The parser throws on a number past double's range ("1e999") even when asked not to
    // throw, so every exception it has is caught here.
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        out = nlohmann::json();
        return DataError(source, root, "valid JSON",
                         "text that does not parse (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception& e) {
        out = nlohmann::json();
        return DataError(source, root, "valid JSON with numbers in range",
                         std::string("text that does not parse (") + e.what() + ")");
    }
    return std::nullopt;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        // Explicit ASCII ranges keep the answer independent of the locale. Slashes, backslashes
        // and colons fail, so a name cannot contain a path.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    // The length test rejects a bare ".json"; "a.json" is the shortest form that passes. The
    // ending is case-sensitive, so "a.JSON" fails.
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
}

}  // namespace datafile
