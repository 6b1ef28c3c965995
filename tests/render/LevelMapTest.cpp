// The map of a level from above: drawn for every shipped level, as tall as its bases reach,
// showing the nest's spawn points; a level that does not exist is refused as bad input.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/GameData.h"
#include "engine/prefs/Prefs.h"
#include "render/Image.h"
#include "render/LevelMap.h"

namespace {

int CountColour(const render::Image& image, const uint8_t (&rgb)[3]) {
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            n += p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
        }
    }
    return n;
}

}  // namespace

TEST(LevelMap, EveryLevelIsDrawnAsDeepAsItsBasesWithItsSpawnPoints) {
    engine::Prefs::UseMemoryBackend();
    content::LevelCatalogue levels;
    ASSERT_FALSE(content::LoadLevelCatalogue(std::string(LASTWALL_DATA_DIR) + "/levels", levels));
    int oneBaseHeight = 0, threeBaseHeight = 0;
    for (int n = 1; n <= static_cast<int>(levels.levels.size()); ++n) {
        SCOPED_TRACE(n);
        render::Image image;
        const render::LevelMapResult result = render::DrawLevelMap(n, image);
        ASSERT_EQ(result.code, 0) << result.message;
        ASSERT_FALSE(image.empty());
        const auto& layout = levels.levels[static_cast<std::size_t>(n - 1)];
        // A spawn point is a disc of about 1 m across: at least a few dozen pixels each.
        EXPECT_GE(CountColour(image, render::kMapSpawnPoint), 40 * layout.nest.spawnPoints);
        if (layout.bases.size() == 1 && !oneBaseHeight) oneBaseHeight = image.height;
        if (layout.bases.size() == 3 && !threeBaseHeight) threeBaseHeight = image.height;
    }
    ASSERT_GT(oneBaseHeight, 0) << "no one-base level shipped";
    ASSERT_GT(threeBaseHeight, 0);
    EXPECT_GT(threeBaseHeight, oneBaseHeight + 500) << "two more yards of 30 m each";
}

TEST(LevelMap, ALevelThatDoesNotExistIsBadInput) {
    engine::Prefs::UseMemoryBackend();
    render::Image image;
    for (int n : {0, -1, 99}) {
        const render::LevelMapResult result = render::DrawLevelMap(n, image);
        EXPECT_EQ(result.code, 2) << n;
        EXPECT_NE(result.message.find("no level"), std::string::npos) << result.message;
    }
}
