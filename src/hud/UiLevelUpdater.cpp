/*
 * Writes the current level to a label on each enable, adding 1 because the stored number counts
 * from 0.
 */
#include "hud/UiLevelUpdater.h"

#include <fmt/format.h>

#include "engine/ui/Label.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"

std::string UiLevelUpdater::LevelText(int level) const {
    return addLevelText ? GameTexts::Format("hud.level", level + 1) : fmt::format("{0}", level + 1);
}

void UiLevelUpdater::OnEnable() {
    if (engine::Label* label = levelText.get()) label->SetText(LevelText(SaveData::CurrentLevel()));
}
