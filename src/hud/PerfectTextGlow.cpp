/*
 * Recomputes the glow from the label's present text, font size and rectangle on every late update.
 * Each visible character becomes a quad scaled about its own centre, and then the label itself
 * receives the same colour and scale. Scale and Color are plain inputs that other code, such as
 * PerfectText, may change between frames.
 */
#include "hud/PerfectTextGlow.h"

#include <string>

#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kGlowAdvance = 0.6f;  // of the font size, per character

// The number of characters (code points) in UTF-8 text, and whether each is visible.
std::vector<bool> GlowVisibleCharacters(const std::string& text) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Counts a multi-byte character once, by its lead byte: "é" is 0xC3 0xA9, and the second
        // byte is skipped because 0xA9 & 0xC0 is 0x80.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        out.push_back(!(c == ' ' || c == '\t' || c == '\n' || c == '\r'));
    }
    return out;
}

}  // namespace

engine::Label* PerfectTextGlow::Label() const {
    if (engine::Label* l = textComponent.get()) return l;
    return GetComponent<engine::Label>();
}

void PerfectTextGlow::Start() {
    if (engine::Label* l = Label()) Color = l->color();
}

void PerfectTextGlow::Rebuild() {
    letters_.clear();
    engine::Label* label = Label();
    if (!label) return;
    const std::vector<bool> visible = GlowVisibleCharacters(label->plainText());
    const float size = label->fontSize();
    const float advance = size * kGlowAdvance;
    glm::vec2 centre(0.f);
    if (const engine::RectTransform* rt = label->rectTransform()) centre = rt->rect().center();
    // Half the row's width left of centre. Eight characters at font size 120 advance 72 each, so
    // the row is 576 wide and starts 288 to the left.
    float x = centre.x - advance * static_cast<float>(visible.size()) * 0.5f;
    for (bool shown : visible) {
        if (shown) {
            Letter letter;
            const glm::vec2 lo(x, centre.y - size * 0.5f);
            const glm::vec2 hi(x + advance, centre.y + size * 0.5f);
            letter.corners = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
            glm::vec2 mid(0.f);
            for (const glm::vec2& c : letter.corners) mid += c * 0.25f;
            for (int i = 0; i < 4; ++i) {
                letter.corners[i] = mid + (letter.corners[i] - mid) * Scale;
                letter.colors[i] = Color;
            }
            letters_.push_back(letter);
        }
        // Blanks advance too, which keeps the gaps between words.
        x += advance;
    }
    label->SetColor(Color);
    label->transform()->SetLocalScale(glm::vec3(Scale, Scale, 1.f));
}
