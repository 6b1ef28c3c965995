/*
 * Checks a label's font size and turns its stored text into runs or plain words, parsing the
 * markup afresh on each call.
 */
#include "engine/ui/Label.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Label::SetFontSize(float size) {
    // The isfinite test is needed because NaN would pass a bare size < 1 comparison.
    if (!std::isfinite(size) || size < 1.f) {
        LogWarning("Label \"" + (gameObject() ? name() : std::string("?")) + "\": font size " +
                   std::to_string(size) + " refused, it must be at least 1");
        return;
    }
    fontSize_ = size;
}

std::vector<TextRun> Label::runs() const {
    if (richText_) return ParseRichText(text_);
    if (text_.empty()) return {};
    TextRun run;
    run.text = text_;
    return {run};
}

std::string Label::plainText() const {
    return richText_ ? StripRichTextTags(text_) : text_;
}

}  // namespace engine
