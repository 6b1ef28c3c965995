// The glowing copy of the praise text: every letter enlarged by Scale about its own centre
// and painted Color. The label's letters are laid out as quads (one per visible character,
// a fixed advance of 0.6 of the font size, centred in the label's rectangle) and rebuilt each
// frame, so a text change shows at once. The renderer draws labels whole, so the label
// itself takes Color and is scaled by Scale about its centre: the same flare, seen from afar.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

class PerfectTextGlow : public engine::Component {
    LW_COMPONENT(PerfectTextGlow)

    struct Letter {
        std::array<glm::vec2, 4> corners{};  // lower-left, upper-left, upper-right, lower-right
        std::array<engine::Color, 4> colors{};
    };

    engine::Ref<engine::Label> textComponent;  // own object's label when unset
    float Scale = 1.f;
    engine::Color Color = engine::Color::white();

    // The letters as drawn after the last rebuild, in the label's own space.
    const std::vector<Letter>& letters() const { return letters_; }

    // Lays the letters out anew and applies Scale and Color to every corner.
    void Rebuild();

    void Start() override;
    void LateUpdate() override { Rebuild(); }

private:
    engine::Label* Label() const;
    std::vector<Letter> letters_;
};
