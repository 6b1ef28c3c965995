/*
 * Turns the program's argument list into run options, and a JSON text into a time-ordered list of
 * input steps. Both parsers report the same way: an empty optional means success, and a string is
 * the message for the first problem found. The command line is read in one pass that writes
 * straight into the caller's options, followed by checks on combinations of options. The script
 * parser works on a list of its own and hands it over only when every step has passed. Paths are
 * stored as text; no file is opened here.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Succeeds only when strtod consumes the whole string, so "3s" fails. Infinity and NaN fail too,
// as does "1e999", which overflows to infinity; callers then need only a range test. Leading
// spaces are accepted, since strtod skips them. The output may be overwritten even on failure.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Stricter than ParseDouble: from_chars takes no leading space or plus sign, and a number too
// large for Int is an error rather than a wrapped value. The end pointer test refuses leftovers
// such as "12x".
template <class Int>
bool ParseInt(const std::string& s, Int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string UsageText() {
    return "usage: lastwall [--headless] [--seconds S | --frames N] [--seed N] [--screen WxH]\n"
           "                [--dpi N] [--data-dir DIR] [--pref KEY=VALUE]... [--script FILE]\n"
           "                [--events] [--screenshot FILE] [--dev] [--lang zh|en] [--wav FILE]\n"
           "                [--autoplay [--levels N] [--bot-aim-error DEG] [--bot-reaction S]\n"
           "                [--report FILE]] [--record FILE] [--state-hash]\n"
           "       lastwall --map N --screenshot FILE   (level N, 1 = the first, from above)\n";
}

// The list must not include the program's name, which would be refused as an unknown argument. On
// an error the options read before it stay set in the result. A repeated option overwrites its
// earlier value, except --pref, which adds to a list.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& args, RunOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves the loop index onto it, so the
        // loop does not read it again as an option. It does not look at what it takes: in "--seed
        // --dev" the value is "--dev", which then fails as a number. The reference to the option's
        // name was bound before the move, so messages still name the option.
        auto value = [&](std::string& v) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return a + " needs a value";
            v = args[++i];
            return std::nullopt;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still returns an
            // error.
            o.help = true;
        } else if (a == "--seconds") {
            if (auto e = value(v)) return e;
            double s;
            if (!ParseDouble(v, s) || s < 0)
                return "--seconds expects a number >= 0, got '" + v + "'";
            o.seconds = s;
        } else if (a == "--frames") {
            if (auto e = value(v)) return e;
            int64_t n;
            if (!ParseInt(v, n) || n < 0)
                return "--frames expects a whole number >= 0, got '" + v + "'";
            o.frames = n;
        } else if (a == "--seed") {
            if (auto e = value(v)) return e;
            // With an unsigned type from_chars refuses a minus sign itself, so no range test is
            // needed.
            uint64_t n;
            if (!ParseInt(v, n)) return "--seed expects a whole number >= 0, got '" + v + "'";
            o.seed = n;
        } else if (a == "--screen") {
            if (auto e = value(v)) return e;
            auto x = v.find('x');
            int w = 0, h = 0;
            // For "1920x1080" the x is at 4, giving "1920" and "1080". A second x, as in
            // "800x600x2", leaves "600x2" for the height, which ParseInt refuses.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) ||
                !ParseInt(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                return "--screen expects WIDTHxHEIGHT in pixels (16..16384), got '" + v + "'";
            }
            o.screenWidth = w;
            o.screenHeight = h;
            o.screenGiven = true;
        } else if (a == "--dpi") {
            if (auto e = value(v)) return e;
            double d;
            if (!ParseDouble(v, d) || d < 1 || d > 10000)
                return "--dpi expects a number 1..10000, got '" + v + "'";
            o.dpi = static_cast<float>(d);
            o.dpiGiven = true;
        } else if (a == "--data-dir") {
            if (auto e = value(v)) return e;
            if (v.empty()) return "--data-dir expects a folder";
            o.dataDir = v;
        } else if (a == "--pref") {
            if (auto e = value(v)) return e;
            // Splits at the first equals sign, so "a=b=c" is key "a" with value "b=c". An empty
            // value is allowed, an empty key is not.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                return "--pref expects KEY=VALUE, got '" + v + "'";
            o.prefs.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--script") {
            if (auto e = value(v)) return e;
            o.scriptPath = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--levels") {
            if (auto e = value(v)) return e;
            int n;
            if (!ParseInt(v, n) || n < 1)
                return "--levels expects a whole number >= 1, got '" + v + "'";
            o.levels = n;
        } else if (a == "--bot-aim-error" || a == "--bot-reaction") {
            if (auto e = value(v)) return e;
            double d;
            const double most = a == "--bot-aim-error" ? 90.0 : 10.0;
            if (!ParseDouble(v, d) || d < 0 || d > most) {
                return a + " expects a number 0.." + std::to_string(static_cast<int>(most)) +
                       ", got '" + v + "'";
            }
            (a == "--bot-aim-error" ? o.botAimErrorDegrees : o.botReactionSeconds) =
                static_cast<float>(d);
        } else if (a == "--record" || a == "--report") {
            if (auto e = value(v)) return e;
            // An empty report path would read as not given in the --autoplay check below.
            if (v.empty()) return a + " expects a file";
            (a == "--record" ? o.recordPath : o.reportPath) = v;
        } else if (a == "--map") {
            if (auto e = value(v)) return e;
            int n;
            if (!ParseInt(v, n) || n < 1)
                return "--map expects a level number >= 1, got '" + v + "'";
            o.mapLevel = n;
        } else if (a == "--screenshot") {
            if (auto e = value(v)) return e;
            o.screenshotPath = v;
        } else if (a == "--lang") {
            if (auto e = value(v)) return e;
            if (v != "zh" && v != "en")
                return "--lang expects zh (Chinese) or en (English), got '" + v + "'";
            o.language = v;
        } else if (a == "--wav") {
            if (auto e = value(v)) return e;
            o.wavPath = v;
        } else {
            return "unknown argument '" + a + "'";
        }
    }
    // Combinations are checked after the loop, so the order of the options does not matter.
    if (o.seconds && o.frames) return "give --seconds or --frames, not both";
    if (o.mapLevel && o.screenshotPath.empty())
        return "--map needs --screenshot FILE, the picture to write";
    // The two bot numbers count as given only above zero, so an explicit 0 passes without
    // --autoplay.
    if (!o.autoplay && (o.levels || !o.reportPath.empty() || o.botAimErrorDegrees > 0.f ||
                        o.botReactionSeconds > 0.f)) {
        return "--levels, --report, --bot-aim-error and --bot-reaction go with --autoplay";
    }
    if (o.autoplay && !o.scriptPath.empty()) return "give --autoplay or --script, not both";
    if (!o.wavPath.empty() && !o.headless) return "--wav records a --headless run";
    return std::nullopt;
}

// On failure the caller's list is left untouched; on success it is replaced, not added to. An
// empty array is a valid script with no steps.
std::optional<std::string> ParseScript(std::string_view text, std::vector<ScriptStep>& out) {
    nlohmann::json doc;
    try {
        // The false makes a syntax error come back as a discarded value instead of an exception.
        doc = nlohmann::json::parse(text, nullptr, false);
    } catch (const nlohmann::json::exception&) {
        // Thrown even so for a number past double's range ("1e999").
        doc = nlohmann::json::value_t::discarded;
    }
    if (doc.is_discarded()) return "the script is not valid JSON";
    if (!doc.is_array()) return "the script must be a JSON array of steps";
    std::vector<ScriptStep> steps;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& s = doc[i];
        // Steps are numbered from 0 in the order of the text, before sorting.
        std::string where = "script step " + std::to_string(i) + ": ";
        if (!s.is_object()) return where + "each step must be an object";
        // The presence test must come first: reading a missing key from a const JSON object is
        // undefined behaviour.
        if (!s.contains("at") || !s["at"].is_number()) return where + "\"at\" must be a number";
        ScriptStep step;
        step.at = s["at"].get<double>();
        if (!(step.at >= 0) || !std::isfinite(step.at)) return where + "\"at\" must be >= 0";
        // Each contains gives 0 or 1, so a step with both "tap" and "key" sums to 2 and is
        // refused.
        int kinds = s.contains("tap") + s.contains("touch") + s.contains("key");
        if (kinds != 1) return where + "needs exactly one of \"tap\", \"touch\" or \"key\"";
        if (s.contains("tap")) {
            if (!s["tap"].is_string() || s["tap"].get<std::string>().empty()) {
                return where + "\"tap\" must name a button object";
            }
            step.action = ScriptAction::Tap;
            step.target = s["tap"].get<std::string>();
        } else if (s.contains("key")) {
            if (!s["key"].is_string() || s["key"].get<std::string>().empty()) {
                return where + "\"key\" must name a key";
            }
            step.action = ScriptAction::Key;
            step.target = s["key"].get<std::string>();
        } else {
            // The count above leaves "touch" as the only kind possible here, so the key exists.
            if (!s["touch"].is_string())
                return where + "\"touch\" must be \"down\", \"move\" or \"up\"";
            std::string phase = s["touch"].get<std::string>();
            if (phase == "down") {
                step.action = ScriptAction::TouchDown;
            } else if (phase == "move") {
                step.action = ScriptAction::TouchMove;
            } else if (phase == "up") {
                step.action = ScriptAction::TouchUp;
            } else {
                return where + "\"touch\" must be \"down\", \"move\" or \"up\", got \"" + phase +
                       "\"";
            }
            for (const char* f : {"x", "y"}) {
                if (!s.contains(f) || !s[f].is_number())
                    return where + "\"" + f + "\" must be a number";
            }
            step.x = s["x"].get<float>();
            step.y = s["y"].get<float>();
            // Tested after the conversion because a number such as 1e300 is finite as a double but
            // not as a float.
            if (!std::isfinite(step.x) || !std::isfinite(step.y))
                return where + "x and y must be finite";
            if (s.contains("finger")) {
                // Compared as 64-bit so that 4294967296 cannot wrap to finger 0 in an int. A value
                // written 1.0 is not an integer in JSON's types here and is refused.
                if (!s["finger"].is_number_integer() || s["finger"].get<int64_t>() < 0 ||
                    s["finger"].get<int64_t>() > 9) {
                    return where + "\"finger\" must be a whole number 0..9";
                }
                step.finger = s["finger"].get<int>();
            }
        }
        steps.push_back(std::move(step));
    }
    // Stable, so steps with the same time keep their order in the text: a "down" and an "up" both
    // at 0.5 stay in that order.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    out = std::move(steps);
    return std::nullopt;
}

}  // namespace app
