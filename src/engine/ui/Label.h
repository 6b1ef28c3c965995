// A line or block of text on the canvas, with rich-text markup (see RichText.h) such as the
// coin icon "<sprite=0>". The text is stored as given; runs() splits it for the renderer.
// Labels take no touches unless asked to, so a read-out over the play field never swallows
// the taps meant for the game.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// clang-format off
enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};
// clang-format on

class Label : public Graphic {
    LW_COMPONENT(Label)

    Label() { SetRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);  // sizes below 1 are refused with a logged warning
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    // With rich text off the markup is shown as written.
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }

    std::vector<TextRun> runs() const;
    // The words without markup.
    std::string plainText() const;

private:
    std::string text_;
    float fontSize_ = 36.f;
    TextAlignment alignment_ = TextAlignment::Center;
    bool richText_ = true;
};

}  // namespace engine
