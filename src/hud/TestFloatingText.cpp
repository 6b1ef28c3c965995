/*
 * Subscribes to the button while enabled; position, text and colour are read at each press, so
 * later edits count.
 */
#include "hud/TestFloatingText.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "hud/KorvelFloatingText.h"

void TestFloatingText::OnEnable() {
    engine::Button* b = button.get();
    if (!b) return;
    click_ = b->onClick.Subscribe([this] {
        engine::Transform* at = testPoint ? testPoint.get() : transform();
        KorvelFloatingText::TextAt(at->position(), text, color);
    });
}
