/*
 * Advances or empties the fill ring, and does nothing when no image is set.
 */
#include "bases/RepairArea.h"

#include "engine/core/Time.h"

void RepairArea::Fill() {
    if (engine::Image* fill = fillImage.get()) {
        fill->SetFillAmount(fill->fillAmount() + repairSpeed * engine::Time::fixedDeltaTime());
    }
}

void RepairArea::StopFill() {
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(0.f);
}
