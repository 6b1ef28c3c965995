// The saved level number: zero-based, grows by one per completed level.
#pragma once

#include <string_view>

class SaveData {
public:
    static constexpr std::string_view CurrentLevelKey = "CurrentLevel";
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
};
