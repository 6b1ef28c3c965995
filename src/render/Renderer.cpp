/*
 * Draws a world's meshes, blob shadows, lines, trails and particles through OpenGL 3.3, into an
 * off-screen framebuffer or the default one. Init builds the shader programs, an instanced mesh
 * per primitive type and the stream buffers; DrawWorld then empties the CPU-side lists, refills
 * them from the world's registries and uploads them pass by pass. The passes run in a fixed order:
 * ground and opaque meshes, hidden-player silhouette, shadows, transparent meshes, ribbons,
 * particles. Depth, blend and culling state carries over from one pass to the next, so a pass
 * cannot move without its state changes. ReadPixels reads back the viewport that the last
 * DrawWorld recorded.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/ProceduralRig.h"
#include "engine/visual/TrailRenderer.h"
#include "engine/visual/VisualRegistry.h"
#include "render/GlShader.h"
#include "render/Meshes.h"
#include "render/RigPoser.h"

namespace render {
namespace {

using engine::PrimitiveType;

// --- shaders -------------------------------------------------------------------------------

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Inverse-transpose of rotation * scale without an inverse: divide by scale squared.
    vec3 s2 = max(vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                       dot(iModel2.xyz, iModel2.xyz)), vec3(1e-8));
    vNormal = mat3(model) * (aNormal / s2);
    vColor = iColor;
    vWorld = (model * vec4(aPosition, 1.0)).xyz;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Ambient light blends by the normal's height: n.y = 1 takes the sky colour, -1 the ground colour,
// 0 an even mix. The checker is 0 or 1, so a tile is darkened or lightened by at most 4%. fwidth
// gives the ground covered by one pixel: the pattern is at full strength up to 15% of a tile and
// gone at 50%, where it would otherwise flicker.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uTowardsLight;
uniform float uGroundTiles;  // above zero: the ground, with a faint lawn pattern of this size
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 light = ambient + uLightColor * max(dot(n, uTowardsLight), 0.0);
    vec3 albedo = vColor.rgb;
    if (uGroundTiles > 0.0) {
        // Mown stripes and tiles, fading out with distance so the horizon stays calm.
        vec2 cell = floor(vWorld.xz / uGroundTiles);
        float checker = mod(cell.x + cell.y, 2.0);
        float fade = 1.0 - smoothstep(0.15, 0.5, length(fwidth(vWorld.xz)) / uGroundTiles);
        albedo *= 1.0 + (checker - 0.5) * 0.08 * fade;
    }
    outColor = vec4(albedo * light, vColor.a);
}
)";

// Lays a quad flat at y = 0.015, just above the ground plane that DrawWorld puts at -0.02, so the
// two do not fight for depth. Corner (1, 0) lands at centre + axisX and corner (0, 1) at centre +
// axisZ.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreAxisX;
layout(location = 2) in vec4 iAxisZAlpha;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
void main() {
    vec2 xz = iCentreAxisX.xy + iCentreAxisX.zw * aCorner.x + iAxisZAlpha.xy * aCorner.y;
    vUv = aCorner;
    vAlpha = iAxisZAlpha.z;
    gl_Position = uViewProj * vec4(xz.x, 0.015, xz.y, 1.0);
}
)";

// Makes the quad a soft ellipse: full alpha up to 0.45 of the radius, none from 1.0 on. The quad's
// corners have length 1.41 and are therefore discarded.
const char* kShadowFragment = R"(#version 330 core
in vec2 vUv;
in float vAlpha;
out vec4 outColor;
void main() {
    float a = vAlpha * (1.0 - smoothstep(0.45, 1.0, length(vUv)));
    if (a < 0.004) discard;
    outColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Ribbon points arrive in world space, so there is no model matrix here.
const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kRibbonFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Corners run from -1 to 1, hence the factor 0.5: a particle of size 2 becomes a quad 2 units
// wide, spanned by the camera's right and up vectors.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz +
             (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (iPositionSize.w * 0.5);
    vUv = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The same round mask as for shadows, but with a harder edge, since the fade starts at 0.55 of the
// radius.
const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vUv)));
    if (a < 0.004) discard;
    outColor = vec4(vColor.rgb, a);
}
)";

// Compiles and links one program and returns 0 on failure, with the stage or link log in error if
// the caller passed one. Both stages are compiled before either is checked.
GLuint Link(const char* vs, const char* fs, const char* name, std::string* error) {
    std::string log;
    GLuint v = CompileShader(GL_VERTEX_SHADER, vs, log);
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, log);
    GLuint p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
            log += buf;
            glDeleteProgram(p);
            p = 0;
        }
    }
    // Deleting a shader that is still attached only marks it, so a linked program keeps working
    // and the shader goes away with it.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (!p && error) *error = std::string("the ") + name + " shader does not build: " + log;
    return p;
}

// --- per-instance data ---------------------------------------------------------------------

struct MeshInstance {
    // The vertex shader reads the four matrix columns at locations 2 to 5 and the colour at 6.
    // Build sets these offsets, so a changed layout must be changed there too.
    glm::mat4 model;
    glm::vec4 color;
};
// QuadBatch binds the two vectors to locations 1 and 2 by position, so their order must match
// iCentreAxisX and iAxisZAlpha in the shader.
struct ShadowInstance {
    glm::vec4 centreAxisX;  // centre.xz, axisX.xz
    glm::vec4 axisZAlpha;   // axisZ.xz, alpha, unused
};
struct RibbonVertex {
    glm::vec3 position;
    glm::vec4 color;
};
// xyz is the particle's centre and w its full width; the order must match iPositionSize and
// iColor.
struct ParticleInstance {
    glm::vec4 positionSize;
    glm::vec4 color;
};

glm::vec4 ToVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The player's silhouette where he is hidden: a light blue, half see-through.
constexpr glm::vec4 kSeeThroughColor{0.45f, 0.75f, 1.f, 0.7f};
glm::vec3 ToVec3(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

// Replaces the buffer's whole store, so the size may differ from call to call. The vertex arrays
// stay valid because they refer to the buffer name, not to its storage.
void Upload(GLuint buffer, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Records the attribute in the currently bound vertex array, reading from the buffer currently
// bound to GL_ARRAY_BUFFER. Both must be bound before the call. A divisor of 1 moves the attribute
// on once per instance instead of once per vertex.
void FloatAttribute(GLuint location, int count, std::size_t stride, std::size_t offset,
                    bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

// A batch of camera-facing quads (blob shadows, particles): the shared corners per vertex, and
// per instance two vec4s at the start of each instance record.
void QuadBatch(GLuint cornerBuffer, std::size_t instanceStride, GLuint& vao, GLuint& instances) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &instances);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    FloatAttribute(0, 2, sizeof(float) * 2, 0, false);
    // The attribute calls capture whichever buffer is bound, so the instance buffer has to replace
    // the corner buffer before locations 1 and 2 are set.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    FloatAttribute(1, 4, instanceStride, 0, true);
    FloatAttribute(2, 4, instanceStride, sizeof(glm::vec4), true);
}

// Which screen winding faces the camera: a tiny triangle facing the camera (right-handed,
// counter-clockwise seen from the camera) is projected and its signed area read.
GLenum FrontFace(const glm::mat4& viewProj) {
    // Testing the real matrix keeps back-face culling right even for a projection that mirrors an
    // axis, which reverses the winding on screen.
    const glm::mat4 inv = glm::inverse(viewProj);
    auto unproject = [&](float z) {
        const glm::vec4 p = inv * glm::vec4(0.f, 0.f, z, 1.f);
        return glm::vec3(p) / p.w;
    };
    // Two points on the screen's centre line, at normalised depths -1 and 0, give the viewing
    // direction f.
    const glm::vec3 nearC = unproject(-1.f);
    const glm::vec3 mid = unproject(0.f);
    const glm::vec3 f = glm::normalize(mid - nearC);
    // The helper axis must not be parallel to f, or the cross product would vanish. When f is
    // nearly vertical, the x axis is used instead of y.
    const glm::vec3 any =
        std::abs(f.y) < 0.9f ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(1.f, 0.f, 0.f);
    // The triangle's size is 1% of the distance between the two points, so it follows the scale of
    // the view volume.
    const float d = glm::distance(mid, nearC) * 0.01f;
    const glm::vec3 r = glm::normalize(glm::cross(f, any)) * d;
    const glm::vec3 u = glm::cross(r / d, f) * d;  // cross(r, u) points back at the camera
    auto ndc = [&](const glm::vec3& p) {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.f);
        return glm::vec2(c) / c.w;
    };
    const glm::vec2 a = ndc(mid), b = ndc(mid + r), c = ndc(mid + u);
    // Twice the signed area. With a = (0,0), b = (1,0), c = (0,1) it is 1, giving GL_CCW; mirrored
    // in x, b = (-1,0) makes it -1, giving GL_CW.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return area >= 0.f ? GL_CCW : GL_CW;
}

}  // namespace

// --- the renderer's GL state -------------------------------------------------------------------

struct Renderer::Impl {
    // Zero means no object for GL names, and GL ignores deletes of name 0, so Release can run on a
    // half-built Impl.
    GLuint meshProgram = 0, shadowProgram = 0, ribbonProgram = 0, particleProgram = 0;
    // GL silently ignores a uniform set at location -1.
    GLint meshViewProj = -1, meshTowardsLight = -1, meshLightColor = -1, meshSky = -1,
          meshGround = -1, meshTiles = -1, shadowViewProj = -1, ribbonViewProj = -1,
          particleViewProj = -1, particleRight = -1, particleUp = -1;

    // The geometry is uploaded once, while the instance buffer is refilled for each draw of this
    // shape, by the ground and by the mesh passes in turn.
    struct ShapeMesh {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
        int triangles = 0;
    };
    // Indexed by the PrimitiveType value, as are the batches below.
    std::array<ShapeMesh, engine::kPrimitiveTypeCount> shapes{};
    GLuint cornerBuffer = 0;  // the unit quad corners of blobs and particles
    GLuint shadowVao = 0, shadowInstances = 0;
    GLuint ribbonVao = 0, ribbonBuffer = 0;
    GLuint particleVao = 0, particleInstances = 0;
    // With fbo at 0, drawing goes to the default framebuffer and the target size stays 0.
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int targetWidth = 0, targetHeight = 0;

    // Rebuilt each frame; kept to avoid allocating.
    std::array<std::vector<MeshInstance>, engine::kPrimitiveTypeCount> opaque, transparent;
    // The player's meshes again, drawn as a silhouette where something stands in front of
    // them (a building, his own pile of boxes), so the player never vanishes from view.
    std::array<std::vector<MeshInstance>, engine::kPrimitiveTypeCount> seeThrough;
    // Set by DrawWorld before CollectMeshes runs; a negative value turns the silhouettes off.
    int seeThroughLayer = -1;
    std::vector<ShadowInstance> shadows;
    std::vector<RibbonVertex> ribbon;
    std::vector<ParticleInstance> particles;
    // Scratch input for AddRibbon. The three arrays run in parallel and must have equal length,
    // since AddRibbon takes its count from points alone.
    std::vector<glm::vec3> points;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    RigPoser rigPoser;  // this frame's posed parts of the procedural rigs

    bool Build(const RendererOptions& options, std::string* error);
    void Release();
    void AddRibbon(const glm::vec3& cameraPos, const glm::vec3& cameraRight, RenderStats& stats);
    void CollectMeshes(engine::VisualRegistry& reg, const Lighting& lighting, RenderStats& stats);
    int DrawBatches(const std::array<std::vector<MeshInstance>, engine::kPrimitiveTypeCount>& b,
                    RenderStats& stats);
};

// Creates the GL objects in the current context. On false, whatever was already created stays in
// the members, and Init calls Release to free it.
bool Renderer::Impl::Build(const RendererOptions& options, std::string* error) {
    meshProgram = Link(kMeshVertex, kMeshFragment, "mesh", error);
    shadowProgram = Link(kShadowVertex, kShadowFragment, "shadow", error);
    ribbonProgram = Link(kRibbonVertex, kRibbonFragment, "ribbon", error);
    particleProgram = Link(kParticleVertex, kParticleFragment, "particle", error);
    // The four programs are linked before this check, so error holds the message of the last one
    // that failed.
    if (!meshProgram || !shadowProgram || !ribbonProgram || !particleProgram) return false;
    meshViewProj = glGetUniformLocation(meshProgram, "uViewProj");
    meshTowardsLight = glGetUniformLocation(meshProgram, "uTowardsLight");
    meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
    meshSky = glGetUniformLocation(meshProgram, "uSkyAmbient");
    meshGround = glGetUniformLocation(meshProgram, "uGroundAmbient");
    meshTiles = glGetUniformLocation(meshProgram, "uGroundTiles");
    shadowViewProj = glGetUniformLocation(shadowProgram, "uViewProj");
    ribbonViewProj = glGetUniformLocation(ribbonProgram, "uViewProj");
    particleViewProj = glGetUniformLocation(particleProgram, "uViewProj");
    particleRight = glGetUniformLocation(particleProgram, "uCameraRight");
    particleUp = glGetUniformLocation(particleProgram, "uCameraUp");

    for (int i = 0; i < engine::kPrimitiveTypeCount; ++i) {
        const MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveType>(i));
        ShapeMesh& m = shapes[static_cast<std::size_t>(i)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glGenBuffers(1, &m.instances);
        // The vertex array has to be bound first: it stores the index buffer binding itself, and
        // the attribute calls below write into it.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
        FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // A mat4 attribute takes four locations, one per column: 2, 3, 4 and 5 at byte offsets 0,
        // 16, 32 and 48.
        for (GLuint col = 0; col < 4; ++col) {
            FloatAttribute(2 + col, 4, sizeof(MeshInstance), sizeof(glm::vec4) * col, true);
        }
        FloatAttribute(6, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), true);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.triangles = data.triangleCount();
    }

    // Two triangles that share the diagonal from (-1,-1) to (1,1). The draws use six vertices
    // without an index buffer.
    const float corners[] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    QuadBatch(cornerBuffer, sizeof(ShadowInstance), shadowVao, shadowInstances);
    QuadBatch(cornerBuffer, sizeof(ParticleInstance), particleVao, particleInstances);

    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonBuffer);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
    FloatAttribute(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, position), false);
    FloatAttribute(1, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, color), false);
    // Unbinding keeps later buffer and attribute calls from altering the ribbon's vertex array.
    glBindVertexArray(0);

    // Both sizes must be positive to get an off-screen target; otherwise fbo stays 0.
    if (options.targetWidth > 0 && options.targetHeight > 0) {
        targetWidth = options.targetWidth;
        targetHeight = options.targetHeight;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth, targetHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        // The status is read while the framebuffer is bound, and the default one is bound again
        // before the possible early return.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            if (error) {
                *error = "the off-screen target " + std::to_string(targetWidth) + "x" +
                         std::to_string(targetHeight) + " is not usable (status " +
                         std::to_string(status) + ")";
            }
            return false;
        }
    }
    return true;
}

// Needs the context that owns the objects to be current. The final reset clears the names, so a
// second call deletes nothing.
void Renderer::Impl::Release() {
    for (ShapeMesh& m : shapes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.instances);
        m = {};
    }
    glDeleteVertexArrays(1, &shadowVao);
    glDeleteVertexArrays(1, &ribbonVao);
    glDeleteVertexArrays(1, &particleVao);
    GLuint buffers[] = {cornerBuffer, shadowInstances, ribbonBuffer, particleInstances};
    glDeleteBuffers(4, buffers);
    glDeleteProgram(meshProgram);
    glDeleteProgram(shadowProgram);
    glDeleteProgram(ribbonProgram);
    glDeleteProgram(particleProgram);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    *this = Impl{};
}

// Sorts the visible meshes into batches by shape and adds silhouettes and shadow blobs. It only
// appends, so DrawWorld must clear the lists first, and the rig poser must already hold this
// frame's poses.
void Renderer::Impl::CollectMeshes(engine::VisualRegistry& reg, const Lighting& lighting,
                                   RenderStats& stats) {
    for (const engine::MeshRenderer* m : reg.meshes().items()) {
        if (!m->visible || m->color.a <= 0.f) continue;
        // A part posed by a rig uses that matrix; other meshes fall back to their transform's own.
        const glm::mat4* posed = rigPoser.Find(m->transform());
        const glm::mat4& model = posed ? *posed : m->transform()->localToWorldMatrix();
        const auto shape = static_cast<std::size_t>(m->shape);
        // Alpha 1 goes to the opaque pass, while 0.5 goes to the pass that blends and writes no
        // depth.
        auto& batch = m->color.a < 0.999f ? transparent[shape] : opaque[shape];
        batch.push_back({model, ToVec4(m->color)});
        if (seeThroughLayer >= 0) {
            // Walks up the parents, so a mesh also counts when an ancestor is on the layer, such
            // as a box carried by the player. The break adds it just once, however many ancestors
            // match.
            for (const engine::Transform* t = m->transform(); t; t = t->parent()) {
                if (t->gameObject()->layer() != seeThroughLayer) continue;
                seeThrough[shape].push_back({model, kSeeThroughColor});
                break;
            }
        }
        if (!m->castShadows || m->shape == PrimitiveType::Plane ||
            m->shape == PrimitiveType::Quad) {
            continue;
        }
        // A blob stretched like the object's footprint, fading as it rises off the ground.
        const bool tall = m->shape == PrimitiveType::Capsule || m->shape == PrimitiveType::Cylinder;
        // Columns 0 and 2 of the matrix are the object's x and z axes in the world; dropping their
        // y part projects them onto the ground.
        glm::vec2 ax(model[0].x, model[0].z);
        glm::vec2 az(model[2].x, model[2].z);
        // Capsules and cylinders count as two units tall per unit of scale, other shapes as one.
        const glm::vec2 ay = glm::vec2(model[1].x, model[1].z) * (tall ? 2.f : 1.f);
        // An upright capsule has ay = (0,0) and keeps az. Tipped over to lie along z, it has ay =
        // (0,2) and az = (0,0), so the long axis takes over and the blob stretches with the body.
        if (glm::dot(ay, ay) > glm::dot(az, az)) az = ay;  // lying on its side
        const float halfHeight = std::abs(model[1].y) * (tall ? 1.f : 0.5f);
        // The gap between the object's underside and y = 0, held at 0 for objects that reach below
        // it. An upright capsule of scale 1 centred at y = 3 has a half height of 1 and a lift of
        // 2, which leaves 1 - 2/8 = 75% of the shadow.
        const float lift = std::max(model[3].y - halfHeight, 0.f);
        const float alpha =
            lighting.shadowStrength * m->color.a * std::clamp(1.f - lift / 8.f, 0.f, 1.f);
        // From a lift of 8 upwards no blob is stored at all.
        if (alpha <= 0.f) continue;
        constexpr float kSpread = 1.f;  // a little wider than the body
        shadows.push_back({{model[3].x, model[3].z, ax * kSpread}, {az * kSpread, alpha, 0.f}});
    }
    stats.shadowBlobs = static_cast<int>(shadows.size());
}

// Turns the scratch arrays into a strip that faces the camera, appended to ribbon so that lines
// and trails share one draw call. Fewer than two points give nothing.
void Renderer::Impl::AddRibbon(const glm::vec3& cameraPos, const glm::vec3& cameraRight,
                               RenderStats& stats) {
    const std::size_t n = points.size();
    if (n < 2) return;
    auto edge = [&](std::size_t i) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // bends. At the ends the index is clamped: with three points, point 0 uses points[1] -
        // points[0].
        const glm::vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 side = glm::cross(tangent, cameraPos - points[i]);
        const float len = glm::length(side);
        // The cross product is near zero where neighbouring points coincide or the strip runs
        // straight at the camera; the camera's right vector then avoids dividing by zero.
        side = len > 1e-6f ? side / len : cameraRight;
        return side * (widths[i] * 0.5f);
    };
    // Each segment starts with the side vector the last one ended with, so neighbouring segments
    // meet without a gap.
    glm::vec3 prevSide = edge(0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 nextSide = edge(i + 1);
        const RibbonVertex a{points[i] - prevSide, colors[i]};
        const RibbonVertex b{points[i] + prevSide, colors[i]};
        const RibbonVertex c{points[i + 1] + nextSide, colors[i + 1]};
        const RibbonVertex d{points[i + 1] - nextSide, colors[i + 1]};
        // Six vertices per segment, as two triangles: three points make two segments and twelve
        // vertices.
        ribbon.insert(ribbon.end(), {a, b, c, a, c, d});
        prevSide = nextSide;
        ++stats.ribbonSegments;
    }
}

// Makes one instanced call per shape that has instances and returns the number of calls. The
// caller must have bound the mesh program and set blending, depth and culling.
int Renderer::Impl::DrawBatches(
    const std::array<std::vector<MeshInstance>, engine::kPrimitiveTypeCount>& batches,
    RenderStats& stats) {
    int calls = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const auto& batch = batches[i];
        if (batch.empty()) continue;
        const ShapeMesh& m = shapes[i];
        // This overwrites what an earlier pass left in the shape's buffer; the upload must
        // therefore come right before its own draw.
        Upload(m.instances, batch.data(), batch.size() * sizeof(MeshInstance));
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.size()));
        stats.meshInstances += static_cast<int>(batch.size());
        // Widened before multiplying, so large batches do not overflow int.
        stats.triangles += static_cast<int64_t>(m.triangles) * static_cast<int64_t>(batch.size());
        ++calls;
    }
    return calls;
}

// --- public API ------------------------------------------------------------------------------

Renderer::Renderer() = default;
Renderer::~Renderer() {
    Shutdown();
}

// Can be called again: the old GL state is released first. On failure impl_ is null, so
// initialised() reports false.
bool Renderer::Init(const RendererOptions& options, std::string* error) {
    Shutdown();
    if (const std::string problem = GlContextProblem(); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    impl_ = std::make_unique<Impl>();
    if (!impl_->Build(options, error)) {
        // Impl has no destructor that frees GL objects, so Release has to come before the reset.
        impl_->Release();
        impl_.reset();
        return false;
    }
    stats_ = {};
    return true;
}

// Does nothing when impl_ is already null, so the destructor may follow an explicit call.
void Renderer::Shutdown() {
    if (!impl_) return;
    // The context may already be gone (window closed first); then GL has freed everything.
    if (GlContextProblem().empty()) impl_->Release();
    impl_.reset();
}

bool Renderer::initialised() const {
    return impl_ != nullptr;
}
int Renderer::targetWidth() const {
    return impl_ ? impl_->targetWidth : 0;
}
int Renderer::targetHeight() const {
    return impl_ ? impl_->targetHeight : 0;
}

// Draws one frame into the given viewport. Without Init it logs an error; with an empty viewport
// it returns at once, leaving the statistics and the recorded viewport of the previous frame.
void Renderer::DrawWorld(engine::World& world, const glm::mat4& view, const glm::mat4& projection,
                         const Viewport& viewport) {
    if (!impl_) {
        engine::LogError("Renderer.DrawWorld: the renderer is not initialised");
        return;
    }
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const auto started = std::chrono::steady_clock::now();
    Impl& g = *impl_;
    // The frame count outlives the reset of the other statistics.
    const int64_t frames = stats_.frames + 1;
    stats_ = {};
    stats_.frames = frames;
    // Kept for ReadPixels, which copies just this rectangle.
    lastViewport_ = viewport;

    const glm::mat4 viewProj = projection * view;
    // The inverse view matrix holds the camera's right vector in column 0, up in column 1 and
    // position in column 3. The directions are normalised so that scale in the view cannot resize
    // particles.
    const glm::mat4 cameraToWorld = glm::inverse(view);
    const glm::vec3 cameraPos(cameraToWorld[3]);
    const glm::vec3 cameraRight = glm::normalize(glm::vec3(cameraToWorld[0]));
    const glm::vec3 cameraUp = glm::normalize(glm::vec3(cameraToWorld[1]));

    // Gather what to draw.
    for (auto& b : g.opaque) b.clear();
    for (auto& b : g.transparent) b.clear();
    for (auto& b : g.seeThrough) b.clear();
    g.seeThroughLayer = engine::LayerMask::NameToLayer("Player");
    g.shadows.clear();
    g.ribbon.clear();
    g.particles.clear();
    // Cleared even when there are no rigs, so that CollectMeshes cannot find last frame's poses.
    g.rigPoser.Clear();
    if (const auto* rigs = world.FindService<engine::RigRegistry>(); rigs && rigs->rigs().size()) {
        const auto posing = std::chrono::steady_clock::now();
        // Has to run before CollectMeshes, which looks the posed matrices up.
        g.rigPoser.Build(*rigs);
        stats_.riggedParts = g.rigPoser.size();
        stats_.rigMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posing)
                .count();
    }
    if (auto* reg = world.FindService<engine::VisualRegistry>()) {
        g.CollectMeshes(*reg, lighting, stats_);
        for (const engine::LineRenderer* line : reg->lines().items()) {
            // A line has one width and colour for its whole length, copied once per point to fit
            // AddRibbon's parallel arrays.
            line->GetWorldPositions(g.points);
            g.widths.assign(g.points.size(), line->width);
            g.colors.assign(g.points.size(), ToVec4(line->color));
            g.AddRibbon(cameraPos, cameraRight, stats_);
        }
        for (const engine::TrailRenderer* trail : reg->trails().items()) {
            g.points.clear();
            g.widths.clear();
            g.colors.clear();
            // The lower bound keeps the division below defined for a trail time of 0.
            const float life = std::max(trail->time, 1e-4f);
            auto add = [&](const glm::vec3& p, float age) {
                // k falls from 1 for a new point to 0 at the end of its life. With a life of 2 and
                // an age of 0.5 it is 0.75, so a width of 0.2 becomes 0.15 and the alpha shrinks
                // by the same factor.
                const float k = std::clamp(1.f - age / life, 0.f, 1.f);
                glm::vec4 c = ToVec4(trail->color);
                c.w *= k;
                g.points.push_back(p);
                g.widths.push_back(trail->width * k);
                g.colors.push_back(c);
            };
            for (const engine::TrailPoint& p : trail->points()) add(p.position, p.age);
            // The object's current position ends the strip at full width, so the trail reaches the
            // object itself.
            if (trail->emitting) add(trail->transform()->position(), 0.f);
            g.AddRibbon(cameraPos, cameraRight, stats_);
        }
        for (const engine::ParticleSystem* ps : reg->particleSystems().items()) {
            for (const engine::Particle& p : ps->particles()) {
                g.particles.push_back({{p.position, p.size}, ToVec4(p.color)});
            }
        }
    }
    stats_.particles = static_cast<int>(g.particles.size());

    // Draw.
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear ignores the viewport but respects the scissor rectangle, which therefore keeps the
    // clear from wiping the rest of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    const engine::Color& sky = lighting.skyColor;
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    // The depth clear has no effect while depth writes are off, so they are enabled first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(FrontFace(viewProj));
    glDisable(GL_BLEND);

    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(g.meshViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    // The shader's dot product expects a unit vector, so towardsLight must not be zero.
    const glm::vec3 towards = glm::normalize(lighting.towardsLight);
    glUniform3fv(g.meshTowardsLight, 1, glm::value_ptr(towards));
    const glm::vec3 lightColor = ToVec3(lighting.lightColor);
    const glm::vec3 skyAmbient = ToVec3(lighting.skyAmbient);
    const glm::vec3 groundAmbient = ToVec3(lighting.groundAmbient);
    glUniform3fv(g.meshLightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(g.meshSky, 1, glm::value_ptr(skyAmbient));
    glUniform3fv(g.meshGround, 1, glm::value_ptr(groundAmbient));
    if (lighting.drawGround) {
        // The Plane mesh is 10 m across; this one follows the camera to the horizon.
        const glm::mat4 ground{{200.f, 0.f, 0.f, 0.f},
                               {0.f, 1.f, 0.f, 0.f},
                               {0.f, 0.f, 200.f, 0.f},
                               {cameraPos.x, -0.02f, cameraPos.z, 1.f}};
        // Scaled by 200, the 10 m plane spans 2000 m and ends 1000 m from the camera. The pattern
        // is computed from world positions, so it stays in place while the plane moves with the
        // camera.
        const MeshInstance groundInstance{ground, ToVec4(lighting.groundColor)};
        const Impl::ShapeMesh& plane = g.shapes[static_cast<std::size_t>(PrimitiveType::Plane)];
        glUniform1f(g.meshTiles, lighting.groundTileSize);
        Upload(plane.instances, &groundInstance, sizeof groundInstance);
        glBindVertexArray(plane.vao);
        glDrawElementsInstanced(GL_TRIANGLES, plane.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
        // The uniform stays set in the program, so without this reset the other meshes would get
        // the lawn pattern too.
        glUniform1f(g.meshTiles, 0.f);
        stats_.meshInstances += 1;
        stats_.triangles += plane.triangles;
        ++stats_.drawCalls;
    }
    // The opaque meshes fill the depth buffer that the silhouette test and the blended passes
    // compare against.
    stats_.drawCalls += g.DrawBatches(g.opaque, stats_);

    // Everything after the opaque pass blends and leaves the depth buffer alone.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The player behind something: only where his meshes lie clearly behind what was drawn
    // (the offset keeps his own limbs from showing through each other).
    glDepthFunc(GL_GREATER);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Factor 0 leaves out the surface's slope; -1500 counts the smallest depth steps and pulls the
    // silhouette towards the viewer. With 24-bit depth that is about 1500 / 16.7 million =
    // 0.00009, and only fragments further behind the stored depth than this pass GL_GREATER.
    glPolygonOffset(0.f, -1500.f);
    stats_.drawCalls += g.DrawBatches(g.seeThrough, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The later passes need the normal test again, or they would show only where they are hidden.
    glDepthFunc(GL_LEQUAL);
    if (!g.shadows.empty()) {
        // With unrotated axes the quad's front points down (x cross z is -y), so culling would
        // remove it when seen from above.
        glDisable(GL_CULL_FACE);
        glUseProgram(g.shadowProgram);
        glUniformMatrix4fv(g.shadowViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        Upload(g.shadowInstances, g.shadows.data(), g.shadows.size() * sizeof(ShadowInstance));
        glBindVertexArray(g.shadowVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(g.shadows.size()));
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
    }
    // The shadow pass may have switched programs. Uniforms belong to their program, so the values
    // set before the opaque pass still hold.
    glUseProgram(g.meshProgram);
    stats_.drawCalls += g.DrawBatches(g.transparent, stats_);

    // A ribbon's winding depends on its direction across the screen, so culling would drop parts
    // of it.
    glDisable(GL_CULL_FACE);
    if (!g.ribbon.empty()) {
        glUseProgram(g.ribbonProgram);
        glUniformMatrix4fv(g.ribbonViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        Upload(g.ribbonBuffer, g.ribbon.data(), g.ribbon.size() * sizeof(RibbonVertex));
        glBindVertexArray(g.ribbonVao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.ribbon.size()));
        ++stats_.drawCalls;
    }
    if (!g.particles.empty()) {
        glUseProgram(g.particleProgram);
        glUniformMatrix4fv(g.particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(g.particleRight, 1, glm::value_ptr(cameraRight));
        glUniform3fv(g.particleUp, 1, glm::value_ptr(cameraUp));
        Upload(g.particleInstances, g.particles.data(),
               g.particles.size() * sizeof(ParticleInstance));
        glBindVertexArray(g.particleVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(g.particles.size()));
        ++stats_.drawCalls;
    }

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Covers only the time spent in this call; the GPU may still be working on the queued
    // commands.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

// Blocks until GL has completed the commands issued so far, which allows timing a frame including
// its GPU work.
void Renderer::Finish() {
    if (impl_) glFinish();
}

// Copies the last drawn viewport into an RGBA image with the top row first. The image is empty if
// nothing has been drawn since the renderer was made or if it is shut down.
Image Renderer::ReadPixels() const {
    Image img;
    if (!impl_ || lastViewport_.width <= 0 || lastViewport_.height <= 0) return img;
    const Viewport& v = lastViewport_;
    img.width = v.width;
    img.height = v.height;
    img.rgba.resize(static_cast<std::size_t>(v.width) * v.height * 4);
    std::vector<uint8_t> bottomUp(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    // The default framebuffer is read from its back buffer, so this must happen before the buffers
    // are swapped. An off-screen framebuffer already reads from its colour attachment.
    if (!impl_->fbo) glReadBuffer(GL_BACK);
    // Rows are written without padding, as the row size below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v.x, v.y, v.width, v.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = static_cast<std::size_t>(v.width) * 4;
    for (int y = 0; y < v.height; ++y) {
        // GL delivers the bottom row first. With a height of 4, image row 0 comes from row 3 of
        // the buffer.
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(v.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return img;
}

// Fails with a message if there is no image to write; otherwise the result is that of WritePng.
bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
    const Image img = ReadPixels();
    if (img.empty()) {
        if (error) *error = "cannot write screenshot " + path + ": nothing has been drawn";
        return false;
    }
    return WritePng(path, img, error);
}

// For callers that do not handle the error text: it goes to the log and only success or failure is
// returned.
bool SaveScreenshot(const Renderer& renderer, const std::string& path) {
    std::string error;
    if (renderer.SaveScreenshot(path, &error)) return true;
    engine::LogError(error);
    return false;
}

}  // namespace render
