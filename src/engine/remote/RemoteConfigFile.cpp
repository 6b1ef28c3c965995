/*
 * Turns a file or a text into a result that is loaded, missing or refused, with a message for a
 * refusal. The file reader settles whether there is a readable regular file, then passes its whole
 * text to the parser, whose result it returns unchanged.
 */
#include "engine/remote/RemoteConfigFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

RemoteConfigRead ParseRemoteConfig(const std::string& text, const std::string& source) {
    RemoteConfigRead read;
    // The parser throws on a number past double's range ("1e999") even when asked not to.
    nlohmann::json values;
    try {
        values = nlohmann::json::parse(text, nullptr, false);
    } catch (const nlohmann::json::exception&) {
        // Gives the exception the same state as a syntax error, so the check below covers both.
        values = nlohmann::json::value_t::discarded;
    }
    if (values.is_discarded()) {
        read.outcome = RemoteConfigRead::Outcome::Refused;
        read.message = source + ": /: expected a JSON object, got text that does not parse";
        return read;
    }
    if (!values.is_object()) {
        read.outcome = RemoteConfigRead::Outcome::Refused;
        // Cutting the dump to 80 bytes keeps a large array from flooding the message.
        read.message =
            source + ": /: expected a JSON object, got " +
            values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 80);
        return read;
    }
    read.outcome = RemoteConfigRead::Outcome::Loaded;
    read.values = std::move(values);
    return read;
}

RemoteConfigRead ReadRemoteConfigFile(const std::filesystem::path& path) {
    RemoteConfigRead read;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return read;  // Missing
    // Covers the early returns below; the parser sets its own outcome.
    read.outcome = RemoteConfigRead::Outcome::Refused;
    if (status.type() != std::filesystem::file_type::regular) {
        read.message = path.string() + ": expected a file, got a folder or other non-file";
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, so it reaches the parser and is refused
    // there.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        read.message = path.string() + ": expected a readable file, got one that cannot be read";
        return read;
    }
    return ParseRemoteConfig(text.str(), path.string());
}

}  // namespace engine
