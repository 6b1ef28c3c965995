/*
 * Draws a level from above by building it for real in a temporary world and reading positions off
 * its objects. DrawLevelMap loads the game data, sizes a MapCanvas to the level, builds the level
 * and passes both to DrawLevel, then moves the picture out; WriteLevelMap adds the PNG file.
 * DrawLevel paints in layers, so later shapes cover earlier ones and the order of its steps
 * decides what stays visible. World coordinates go through MapCanvas::Pixel, and each pixel drawn
 * is clipped and blended in MapCanvas::Put.
 */
#include "render/LevelMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/DoorController.h"
#include "bases/WallController.h"
#include "content/ContentCheck.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "enemies/EnemyForest.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/Level.h"
#include "render/Image.h"
#include "toolkit/save/DataFile.h"
#include "turrets/BaseTurret.h"

namespace render {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr float kPixelsPerMetre = 12.f;
constexpr float kHalfWidth = 22.f;  // metres shown either side of x = 0

// The shade darkens a kind's colour so that a factory (0.6) and a turret (1) of the same
// ammunition can be told apart: Arrow's red of 205 becomes 123. The clamp keeps the cast to a byte
// in range for shades above 1.
Rgba KindColour(StackType type, float shade = 1.f) {
    auto mix = [shade](int v) { return static_cast<uint8_t>(std::clamp(v * shade, 0.f, 255.f)); };
    switch (type) {
        case StackType::Arrow:
            return {mix(205), mix(125), mix(60), 255};
        case StackType::Bullet:
            return {mix(225), mix(200), mix(60), 255};
        case StackType::Laser:
            return {mix(70), mix(200), mix(230), 255};
        default:
            return {mix(180), mix(180), mix(180), 255};
    }
}

// A picture over a rectangle of the ground: world (x, z) to pixels, +z up.
class MapCanvas {
public:
    // zHigh must lie above zLow. The width is fixed at 2 * 22 * 12 = 528 pixels, while the height
    // follows the level's depth. Filling each byte with 255 starts the picture as opaque white.
    MapCanvas(float zLow, float zHigh) : zHigh_(zHigh) {
        image_.width = static_cast<int>(2.f * kHalfWidth * kPixelsPerMetre);
        image_.height = static_cast<int>((zHigh - zLow) * kPixelsPerMetre);
        image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 255);
    }
    Image& image() { return image_; }

    // The y of the argument is a world z. Rows count downwards from zHigh_, so the point (0,
    // zHigh_) lands on pixel (264, 0) and one metre nearer the yards is 12 rows lower.
    glm::vec2 Pixel(glm::vec2 world) const {
        return {(world.x + kHalfWidth) * kPixelsPerMetre, (zHigh_ - world.y) * kPixelsPerMetre};
    }
    void Put(int x, int y, Rgba c) {
        // Clipping here lets the shapes run past the picture's edge without checks of their own.
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * image_.width + x) * 4];
        // Alpha is the weight of the new colour: 40 at alpha 90 over 200 gives 200 - 160 * 90 /
        // 255, stored as 143. The stored pixel itself stays opaque.
        const float a = c.a / 255.f;
        p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
        p[3] = 255;
    }
    // Takes the low and high corners in metres. Since z is flipped, the top-left pixel comes from
    // (lo.x, hi.y). Rounding outwards paints pixels that are partly covered too, so a thin shape
    // does not vanish.
    void Fill(glm::vec2 lo, glm::vec2 hi, Rgba c) {
        const glm::vec2 a = Pixel({lo.x, hi.y}), b = Pixel({hi.x, lo.y});
        for (int y = static_cast<int>(std::floor(a.y)); y < static_cast<int>(std::ceil(b.y)); ++y) {
            for (int x = static_cast<int>(std::floor(a.x)); x < static_cast<int>(std::ceil(b.x));
                 ++x)
                Put(x, y, c);
        }
    }
    // Four strips laid inside the rectangle. They overlap at the corners, where a translucent
    // colour is blended twice and looks stronger.
    void Outline(glm::vec2 lo, glm::vec2 hi, Rgba c, float metres = 0.2f) {
        Fill(lo, {hi.x, lo.y + metres}, c);
        Fill({lo.x, hi.y - metres}, hi, c);
        Fill(lo, {lo.x + metres, hi.y}, c);
        Fill({hi.x - metres, lo.y}, hi, c);
    }
    void Disc(glm::vec2 centre, float radius, Rgba c) {
        const glm::vec2 p = Pixel(centre);
        // The radius is rounded up to whole pixels: 0.6 m is 7.2 pixels and is drawn as 8.
        const int r = static_cast<int>(std::ceil(radius * kPixelsPerMetre));
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy <= r * r)
                    Put(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
            }
        }
    }
    // A line `width` pixels wide; every `dash` pixels on, then off (0: solid).
    void Line(glm::vec2 from, glm::vec2 to, Rgba c, int width = 2, int dash = 0) {
        const glm::vec2 a = Pixel(from), b = Pixel(to);
        const float length = glm::length(b - a);
        // About one step per pixel of length, which leaves no gaps. At least one step keeps the
        // division below valid when both ends coincide.
        const int steps = std::max(1, static_cast<int>(length));
        for (int i = 0; i <= steps; ++i) {
            // With dash 4, steps 0 to 3 are drawn, 4 to 7 skipped, 8 to 11 drawn, and so on.
            if (dash > 0 && (i / dash) % 2 == 1) continue;
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
            for (int dy = 0; dy < width; ++dy) {
                for (int dx = 0; dx < width; ++dx) {
                    Put(static_cast<int>(p.x) + dx - width / 2,
                        static_cast<int>(p.y) + dy - width / 2, c);
                }
            }
        }
    }

private:
    Image image_;
    float zHigh_;
};

// From here on a vec2's y holds the world z.
glm::vec2 Ground(const glm::vec3& p) {
    return {p.x, p.z};
}

// The ground rectangle of the solid (not trigger) colliders on and under `go`.
bool SolidRect(engine::GameObject& go, glm::vec2& lo, glm::vec2& hi) {
    // The first solid collider sets the rectangle and later ones widen it. With none, lo and hi
    // are left untouched, so the caller must test the result before using them.
    bool any = false;
    for (engine::Collider* c : go.GetComponentsInChildren<engine::Collider>(true)) {
        if (c->isTrigger()) continue;
        const engine::Bounds b = c->bounds();
        const glm::vec2 l(b.min().x, b.min().z), h(b.max().x, b.max().z);
        lo = any ? glm::min(lo, l) : l;
        hi = any ? glm::max(hi, h) : h;
        any = true;
    }
    return any;
}

// The first match wins, so order matters. A name with both "turret" and "helper" fails the first
// test and, unless a later word matches, ends in the helper colour.
Rgba SpotColour(const std::string& name) {
    if (name.find("turret") != std::string::npos && name.find("helper") == std::string::npos)
        return {255, 255, 255, 200};
    if (name.find("factory") != std::string::npos) return {255, 255, 255, 200};
    if (name == "nuke pad") return {235, 40, 40, 255};
    if (name == "repair spot") return {120, 230, 120, 255};
    if (name.find("desk") != std::string::npos) return {190, 120, 235, 255};
    if (name.find("drone") != std::string::npos) return {120, 170, 255, 255};
    return {250, 160, 40, 255};  // the helper areas
}

// Layers go down from ground to yards, buildings, walks, spot outlines and finally spawn points.
// Shapes meant to stay readable belong late in this order.
void DrawLevel(MapCanvas& map, const Level& level, const content::LevelLayout& layout) {
    const int count = static_cast<int>(layout.bases.size());
    const float wall1 = content::BaseCentreZ(0) + content::kWallOffsetZ;
    // The ground beyond the yards' fences, the field, and the forest around the nest.
    map.Fill({-kHalfWidth, content::BaseCentreZ(count - 1) - 40.f},
             {kHalfWidth, layout.nest.z + 30.f}, {70, 92, 60, 255});
    // These fills share one far edge, each overpainting part of what lies below it. Their outer
    // edges lie beyond the canvas, where Put cuts them off.
    map.Fill({-kHalfWidth, wall1}, {kHalfWidth, layout.nest.z + 30.f}, {86, 112, 70, 255});
    map.Fill({-kHalfWidth, layout.nest.z - 3.f}, {kHalfWidth, layout.nest.z + 30.f},
             {38, 66, 40, 255});
    // The yards, a shade apart.
    for (int i = 0; i < count; ++i) {
        const float z = content::BaseCentreZ(i);
        // Yard 0 gets 120 and yard 3 gets 162. A byte holds this sum, and the 6 added for blue,
        // for the first ten yards.
        const uint8_t shade = static_cast<uint8_t>(120 + 14 * i);
        map.Fill({-12.f, z - 14.f}, {12.f, z + 14.f},
                 {shade, shade, static_cast<uint8_t>(shade + 6), 255});
    }
    engine::GameObject* root = level.gameObject();
    for (WallController* wall : root->GetComponentsInChildren<WallController>(true)) {
        glm::vec2 lo, hi;
        if (SolidRect(*wall->gameObject(), lo, hi)) map.Fill(lo, hi, {95, 82, 70, 255});
    }
    for (DoorController* door : root->GetComponentsInChildren<DoorController>(true)) {
        const glm::vec2 c = Ground(door->transform()->position());
        // A door is drawn as a fixed mark, as wide as the gate and one metre deep, instead of
        // being measured from its colliders as walls are.
        map.Fill(c - glm::vec2(content::kGateWidth * 0.5f, 0.5f),
                 c + glm::vec2(content::kGateWidth * 0.5f, 0.5f), {230, 150, 50, 255});
    }
    for (AmmoFactory* f : root->GetComponentsInChildren<AmmoFactory>(true)) {
        const glm::vec2 c = Ground(f->transform()->position());
        map.Fill(c - glm::vec2(1.6f), c + glm::vec2(1.6f), KindColour(f->StackType(), 0.6f));
    }
    // Collected for the whole level while drawing, because the walks below need each turret's
    // place and kind.
    std::vector<std::pair<glm::vec2, StackType>> turrets;
    for (BaseTurret* t : root->GetComponentsInChildren<BaseTurret>(true)) {
        // Skipped turrets get neither a square nor a walk leading to them.
        if (t->IsAITurret) continue;
        const glm::vec2 c = Ground(t->transform()->position());
        map.Fill(c - glm::vec2(1.2f), c + glm::vec2(1.2f), KindColour(t->StackType));
        turrets.emplace_back(c, t->StackType);
    }
    // The spots' triggers, and the player's walks: from the start to each spot, and from each
    // factory's pad up to the turrets that fire its boxes.
    const std::vector<content::YardSpotRect> spots = content::LevelYardSpots(level, layout);
    for (BaseController* base : root->GetComponentsInChildren<BaseController>(true)) {
        const engine::Transform* start = base->PlayerStartPoint();
        // Without a start point the base gets no walks, no start disc and no retreat line.
        if (!start) continue;
        const glm::vec2 s = Ground(start->position());
        const float z = base->transform()->position().z;
        for (const content::YardSpotRect& spot : spots) {
            const glm::vec2 c = (spot.lo + spot.hi) * 0.5f;
            // The spots come as one list for the whole level. A spot belongs to this yard if its
            // centre is within 14 m in z, the same half depth the yard floors are drawn with.
            if (std::abs(c.y - z) > 14.f) continue;
            map.Line(s, c, {255, 255, 255, 110}, 1, 4);
            // Pads are tied to turrets by name alone: the spot's name must begin with exactly what
            // ToString gives for the turret's kind. Renaming either side makes these lines
            // disappear without an error.
            if (spot.name.ends_with(" factory pad")) {
                for (const auto& [at, kind] : turrets) {
                    if (std::abs(at.y - z) < 14.f && spot.name.starts_with(ToString(kind))) {
                        map.Line(c, at, KindColour(kind), 2, 6);
                    }
                }
            }
        }
        // Drawn after the walks so that it covers the point where they all meet.
        map.Disc(s, 0.6f, {255, 255, 255, 255});
        // The retreat into this base: through the front, then to the start.
        if (base->playerFirstRunPoint && base->baseType != BaseType::Base1) {
            const glm::vec2 r = Ground(base->playerFirstRunPoint->position());
            // This leg starts 8 m further towards the forest and comes straight down in z to the
            // run point.
            map.Line(r + glm::vec2(0.f, 8.f), r, {90, 150, 255, 230}, 2);
            map.Line(r, s, {90, 150, 255, 230}, 2);
        }
    }
    for (const content::YardSpotRect& spot : spots)
        map.Outline(spot.lo, spot.hi, SpotColour(spot.name), 0.25f);
    // The nest's spawn points and the zombies' way to the first wall.
    for (EnemyForest* forest : root->GetComponentsInChildren<EnemyForest>(true)) {
        for (const auto& point : forest->spawnPoints) {
            if (!point) continue;
            const glm::vec2 p = Ground(point->position());
            // The way narrows towards the middle: a spawn point at x = 10 is joined to x = 5, one
            // metre in front of the wall.
            map.Line(p, {p.x * 0.5f, wall1 + 1.f}, {200, 40, 40, 90}, 1, 5);
        }
        // A second pass puts the discs over the lines of this forest's other points. Being opaque,
        // they show exactly kMapSpawnPoint.
        for (const auto& point : forest->spawnPoints) {
            if (point) {
                map.Disc(Ground(point->position()), 0.45f,
                         {kMapSpawnPoint[0], kMapSpawnPoint[1], kMapSpawnPoint[2], 255});
            }
        }
    }
}

}  // namespace

// On failure the code is 2 and out keeps its old content, since the picture is moved into it at
// the very end.
LevelMapResult DrawLevelMap(int number, Image& out) {
    content::GameData data;
    if (auto e = content::LoadGameData(datafile::DataFolder(), data)) return {2, *e};
    const int count = static_cast<int>(data.levels.levels.size());
    if (number < 1 || number > count) {
        return {2, fmt::format("--map: there is no level {}; the game has levels 1 to {}", number,
                               count)};
    }
    content::SetCurrentGameData(data);
    const content::LevelLayout& layout = data.levels.levels[static_cast<std::size_t>(number - 1)];
    const int bases = static_cast<int>(layout.bases.size());
    // The frame runs from 17 m behind the last yard's centre, 3 m past its floor, to 8 m beyond
    // the nest.
    MapCanvas map(content::BaseCentreZ(bases - 1) - 17.f, layout.nest.z + 8.f);
    {
        // The world lives just for this block. The canvas is declared outside because the finished
        // pixels must outlast it.
        engine::World world;
        content::RegisterLayers();
        engine::GameObject* holder = world.CreateGameObject("LevelMap");
        holder->SetActive(false);
        Level* level = content::BuildLevelTemplate(world, holder->transform(), layout);
        if (level) DrawLevel(map, *level, layout);
        // A failed build also passes through this shutdown and the layer reset; the error is
        // returned after both.
        world.Quit();
        engine::LayerMask::ResetLayerNames();
        if (!level) return {2, fmt::format("--map: level {} could not be built", number)};
    }
    out = std::move(map.image());
    return {0, fmt::format("map of level {} ({})", number, layout.file)};
}

// A failure in drawing is passed on as it is, and a failure in writing becomes code 1. On success
// the path is appended to the drawing's message.
LevelMapResult WriteLevelMap(int number, const std::string& path) {
    Image image;
    LevelMapResult result = DrawLevelMap(number, image);
    if (result.code != 0) return result;
    std::string error;
    if (!WritePng(path, image, &error)) return {1, "--map: " + error};
    result.message += " written to " + path;
    return result;
}

}  // namespace render
