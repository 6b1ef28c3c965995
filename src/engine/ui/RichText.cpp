/*
 * Splits marked-up label text into styled runs in one pass from left to right. Parser gathers
 * plain characters in pending_ and flushes them as a run whenever a recognised tag is about to
 * change the style or insert a sprite. StripRichTextTags() goes through the same parse, so both
 * functions agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

constexpr int kMaxSpriteIndex = 9999;

bool SameColor(const std::optional<Color>& a, const std::optional<Color>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        // Besides limiting the forms, this guarantees an even length, which the v[i + 1] below
        // relies on. Six digits leave alpha at 1.
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        std::array<float, 4> ch{0.f, 0.f, 0.f, 1.f};
        for (std::size_t i = 0; i < v.size(); i += 2) {
            const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"black", Color::black()},
        {"blue", Color::blue()},
        {"green", Color::green()},
        {"orange", Color(1.f, 0.5f, 0.f)},
        {"purple", Color(0.63f, 0.125f, 0.94f)},
        {"red", Color::red()},
        {"white", Color::white()},
        {"yellow", Color::yellow()},
    };
    // The comparison is exact, so "Red" is not a known colour.
    for (const auto& [name, color] : kNamed) {
        if (v == name) return color;
    }
    return std::nullopt;
}

std::optional<int> ParseSpriteIndex(std::string_view tag) {
    std::string_view v;
    if (tag.starts_with("sprite=")) {
        v = tag.substr(7);
    } else if (tag.starts_with("sprite index=")) {
        v = tag.substr(13);
    } else {
        return std::nullopt;
    }
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    int index = -1;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
    // The whole value must be a number: "12a" stops early at the "a" and is refused, as are an
    // empty value and one too big for an int. from_chars accepts a minus sign, hence the test for
    // negatives.
    if (ec != std::errc() || end != v.data() + v.size() || index < 0 || index > kMaxSpriteIndex) {
        return std::nullopt;
    }
    return index;
}

class Parser {
public:
    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const std::size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos) {
                    const std::string_view tag = text.substr(i + 1, close - i - 1);
                    // A "<" inside the candidate means the first one was stray. In "a<b<i>" the
                    // candidate is "b<i", so the first "<" is kept as text and the scan resumes
                    // just after it, in time to find "<i>".
                    if (tag.find('<') == std::string_view::npos && Apply(tag)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            pending_ += text[i++];
        }
        Flush();
        // The runs are moved out and the style state is not reset, so a Parser serves for one
        // Run().
        return std::move(runs_);
    }

private:
    // Handles a known tag and says so; unknown ones stay in the text.
    bool Apply(std::string_view tag) {
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color") {
            // The pending text was written under the old style, so it has to become a run before
            // the counters or the colour stack change.
            Flush();
            // Counters rather than flags let equal tags nest: in "<b><b>x</b>y</b>" the y is still
            // bold. A closing tag with nothing open changes no style but is still removed from the
            // text.
            if (tag == "b") ++bold_;
            if (tag == "/b" && bold_ > 0) --bold_;
            if (tag == "i") ++italic_;
            if (tag == "/i" && italic_ > 0) --italic_;
            if (tag == "/color" && !colors_.empty()) colors_.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            const std::optional<Color> c = ParseColor(tag.substr(6));
            // Refused before the flush, so an unreadable colour changes nothing and its tag stays
            // in the text.
            if (!c) return false;
            Flush();
            colors_.push_back(*c);
            return true;
        }
        if (const std::optional<int> index = ParseSpriteIndex(tag)) {
            Flush();
            TextRun run = Styled();
            run.kind = TextRun::Kind::Sprite;
            run.spriteIndex = *index;
            runs_.push_back(std::move(run));
            return true;
        }
        return false;
    }

    TextRun Styled() const {
        TextRun run;
        if (!colors_.empty()) run.color = colors_.back();
        run.bold = bold_ > 0;
        run.italic = italic_ > 0;
        return run;
    }

    void Flush() {
        if (pending_.empty()) return;
        TextRun run = Styled();
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Tags that cancel out must not split the text: "a<b></b>c" flushes "a", then finds
            // "c" in the same style and joins them into "ac". A sprite run in between prevents the
            // join.
            if (last.kind == TextRun::Kind::Text && last.bold == run.bold &&
                last.italic == run.italic && SameColor(last.color, run.color)) {
                last.text += pending_;
                pending_.clear();
                return;
            }
        }
        run.text = std::move(pending_);
        // A moved-from string has unspecified contents, so it is cleared before more characters
        // are added.
        pending_.clear();
        runs_.push_back(std::move(run));
    }

    std::vector<TextRun> runs_;
    std::vector<Color> colors_;
    int bold_ = 0;
    int italic_ = 0;
    std::string pending_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    return Parser().Run(text);
}

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text)) {
        if (run.kind == TextRun::Kind::Text) out += run.text;
    }
    return out;
}

}  // namespace engine
