// Draws what the engine's visual components describe; it reads the world and never changes
// it. Every MeshRenderer of one shape is one instanced draw, so a crowd of a thousand
// zombies costs a handful of draw calls. The picture: a sky clear colour, an endless ground,
// flat-coloured shapes under one directional light with sky/ground ambient, a soft dark
// blob on the ground under each shadow caster, lines and trails as camera-facing ribbons
// and particles as camera-facing discs. Parts of a ProceduralRig are drawn in the pose its
// animator asks for (RigPoser), in the same batches.
//
// Needs a current OpenGL 3.3 core context (render::Window gives one). Any view/projection
// convention works (left- or right-handed): the winding of the front faces is worked out
// from the matrices each frame.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "render/Image.h"

namespace engine {
class World;
}

namespace render {

struct Viewport {
    int x = 0;
    int y = 0;  // from the bottom, as GL counts
    int width = 0;
    int height = 0;
};

struct RendererOptions {
    // Above zero: draw into an off-screen target of this size instead of the window's
    // framebuffer (tests, benchmarks, bots). ReadPixels reads whichever is in use.
    int targetWidth = 0;
    int targetHeight = 0;
};

struct Lighting {
    glm::vec3 towardsLight{-0.35f, 0.85f, -0.4f};  // normalised when used
    engine::Color lightColor{0.62f, 0.6f, 0.56f, 1.f};
    engine::Color skyAmbient{0.46f, 0.48f, 0.52f, 1.f};
    engine::Color groundAmbient{0.36f, 0.35f, 0.33f, 1.f};
    engine::Color skyColor{0.53f, 0.74f, 0.9f, 1.f};  // the clear colour
    engine::Color groundColor{0.42f, 0.5f, 0.3f, 1.f};
    bool drawGround = true;      // a plane to the horizon just below y = 0
    float groundTileSize = 2.f;  // metres per tile of the ground's faint pattern; 0 for none
    float shadowStrength = 0.45f;
};

// Counters of the last DrawWorld call (the benchmark reads them).
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int64_t triangles = 0;
    int shadowBlobs = 0;
    int ribbonSegments = 0;
    int particles = 0;
    int riggedParts = 0;           // parts drawn in a procedural pose
    double rigMilliseconds = 0.0;  // of cpuMilliseconds, spent posing the rigs
    double cpuMilliseconds = 0.0;  // time spent in DrawWorld on this thread
    int64_t frames = 0;            // DrawWorld calls since Init
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and builds the meshes. False with a message if the context is
    // missing or too old, or a shader fails.
    bool Init(const RendererOptions& options = {}, std::string* error = nullptr);
    void Shutdown();
    bool initialised() const;

    // Clears the viewport to the sky and draws every visual component of the world.
    void DrawWorld(engine::World& world, const glm::mat4& view, const glm::mat4& projection,
                   const Viewport& viewport);
    // Waits for the GPU to finish (frame timing in benchmarks).
    void Finish();
    // The pixels of the last viewport drawn, top row first.
    Image ReadPixels() const;
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

    Lighting lighting;
    const RenderStats& stats() const { return stats_; }
    // The off-screen target's size (zero when drawing to the window).
    int targetWidth() const;
    int targetHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    Viewport lastViewport_;
};

// Saves what `renderer` drew last as a PNG; creates the folder. Logs and returns false on
// failure.
bool SaveScreenshot(const Renderer& renderer, const std::string& path);

}  // namespace render
