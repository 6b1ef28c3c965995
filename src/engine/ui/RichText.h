// The rich-text markup of labels: "<sprite=0>" puts inline sprite 0 (the coin icon) into the
// text; <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red> ... </color> colour a span, and
// <b> ... </b>, <i> ... </i> make it bold or italic. Tags nest. Anything else in angle
// brackets (unknown tags, a stray "<") is shown as written, so a price like "3 < 5" is safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;            // for Text runs
    int spriteIndex = -1;        // for Sprite runs
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;
};

// Splits marked-up text into runs for the renderer: neighbouring text of the same style is
// one run, each sprite is a run of its own.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text without tags (sprites dropped): what a reader of the label's words sees.
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
