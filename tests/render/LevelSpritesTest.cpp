// The content check with the renderer's own sprite table: every image of every shipped level
// names a sprite that has a drawing.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentCheck.h"
#include "content/GameData.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "render/SpriteDrawings.h"

TEST(LevelSprites, EveryShippedLevelPassesWithTheRenderersSprites) {
    engine::Prefs::UseMemoryBackend();
    content::LevelCatalogue levels;
    auto error = content::LoadLevelCatalogue(std::string(LASTWALL_DATA_DIR) + "/levels", levels);
    ASSERT_FALSE(error) << *error;
    int asked = 0;
    const auto issues =
        content::CheckShippedContent(LASTWALL_DATA_DIR, levels, [&asked](std::string_view name) {
            ++asked;
            return render::FindSpriteDrawing(name) != nullptr;
        });
    engine::LayerMask::ResetLayerNames();
    EXPECT_TRUE(issues.empty()) << content::ContentIssuesText(issues);
    EXPECT_GT(asked, 0) << "no image of any level named a sprite";
}
