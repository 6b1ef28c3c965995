#include "hud/UiLevelUpdater.h"

#include <fmt/format.h>

#include "engine/ui/Label.h"
#include "game/session/SaveData.h"

std::string UiLevelUpdater::LevelText(int level) const {
    return fmt::format(fmt::runtime(addLevelText ? " LVL. {0}" : "{0}"), level + 1);
}

void UiLevelUpdater::OnEnable() {
    if (engine::Label* label = levelText.get()) label->SetText(LevelText(SaveData::CurrentLevel()));
}
