/*
 * Generates vertices and triangle indices for the engine's primitive shapes. BuildPrimitiveMesh
 * picks a recipe and a Builder appends to one MeshData: round shapes are profiles turned by Lathe,
 * with Disc closing flat ends, and flat shapes are made of Quads. The triangles all pass through
 * Triangle, which settles the winding from the normals, so vertices and their normals must exist
 * before the triangles that use them.
 */
#include "render/Meshes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace render {
namespace {

constexpr int kSegments = 16;  // around the y axis; enough for a phone-sized crowd

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    // Normals may come in at any length except zero. Indices are 16 bits wide, which limits one
    // mesh to 65536 vertices.
    uint16_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        mesh_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint16_t>(mesh_.vertices.size() - 1);
    }

    // Winds the triangle so that its face agrees with its vertex normals; drops slivers
    // (the poles of a lathe).
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const MeshVertex& va = mesh_.vertices[a];
        const MeshVertex& vb = mesh_.vertices[b];
        const MeshVertex& vc = mesh_.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The squared length is compared with a small threshold instead of zero, because sin(pi)
        // in floating point is not exactly 0 and leaves a tiny ring at a sphere's top.
        if (glm::dot(face, face) < 1e-12f) return;
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // The corners must follow one another around the edge, in either direction; the quad is split
    // along a-c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Revolves a profile (radius, height, normal in the r/y plane) around the y axis.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    void Lathe(const std::vector<ProfilePoint>& profile) {
        // Indices are counted from here, so several parts can share a mesh. Each ring has 17
        // vertices, which puts the second ring at first + 17.
        const auto first = static_cast<uint16_t>(mesh_.vertices.size());
        const int ring = kSegments + 1;  // the seam is duplicated
        for (const ProfilePoint& p : profile) {
            for (int i = 0; i <= kSegments; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
                const float s = std::sin(a), c = std::cos(a);
                Vertex({p.r * s, p.y, p.r * c}, {p.nr * s, p.ny, p.nr * c});
            }
        }
        for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
            for (int i = 0; i < kSegments; ++i) {
                const auto at = [&](std::size_t row, int col) {
                    return static_cast<uint16_t>(first + row * ring + col);
                };
                Quad(at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i));
            }
        }
    }

    // A flat disc of radius r at height y facing `up` (+1) or down (-1).
    void Disc(float r, float y, float up) {
        // The disc has its own rim vertices even where a side wall touches it: sharing them would
        // mix the two normals and blur the edge.
        const uint16_t centre = Vertex({0.f, y, 0.f}, {0.f, up, 0.f});
        const auto first = static_cast<uint16_t>(mesh_.vertices.size());
        for (int i = 0; i <= kSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            Vertex({r * std::sin(a), y, r * std::cos(a)}, {0.f, up, 0.f});
        }
        for (int i = 0; i < kSegments; ++i) {
            Triangle(centre, static_cast<uint16_t>(first + i),
                     static_cast<uint16_t>(first + i + 1));
        }
    }

    // Quarter circle of the sphere of radius r centred at height cy, from angle a0 to a1
    // (radians from the -y pole), as profile points.
    static void Arc(std::vector<ProfilePoint>& out, float r, float cy, float a0, float a1,
                    int steps) {
        // Both ends are included, giving steps + 1 points. Angle 0 is the bottom (0, cy - r) and a
        // quarter turn is the widest point (r, cy).
        for (int k = 0; k <= steps; ++k) {
            const float a = a0 + (a1 - a0) * static_cast<float>(k) / steps;
            const float nr = std::sin(a), ny = -std::cos(a);
            out.push_back({r * nr, cy + r * ny, nr, ny});
        }
    }

private:
    MeshData& mesh_;
};

}  // namespace

// A type without a case below yields an empty mesh.
MeshData BuildPrimitiveMesh(engine::PrimitiveType type) {
    using engine::PrimitiveType;
    MeshData mesh;
    Builder b(mesh);
    const float pi = glm::pi<float>();
    switch (type) {
        case PrimitiveType::Cube: {
            for (int axis = 0; axis < 3; ++axis) {
                for (float sign : {-1.f, 1.f}) {
                    glm::vec3 n(0.f), u(0.f), v(0.f);
                    // u and v span the face across n. For axis 0 and sign +1, n is (1, 0, 0), u is
                    // (0, 0.5, 0) and v is (0, 0, 0.5), so the face lies at x = 0.5.
                    n[axis] = sign;
                    u[(axis + 1) % 3] = 0.5f;
                    v[(axis + 2) % 3] = 0.5f;
                    const glm::vec3 c = n * 0.5f;
                    // C++ does not fix the order in which these arguments run, so vertices may be
                    // stored in any order; each call returns its own index, which keeps the
                    // corners right.
                    b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n),
                           b.Vertex(c - u + v, n));
                }
            }
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<Builder::ProfilePoint> p;
            Builder::Arc(p, 0.5f, 0.f, 0.f, pi, 12);
            b.Lathe(p);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<Builder::ProfilePoint> p;
            // The lower arc ends and the upper one begins at radius 0.5, at heights -0.5 and 0.5.
            // Lathe joins these two rings into the straight side, for a total height of 2.
            Builder::Arc(p, 0.5f, -0.5f, 0.f, pi * 0.5f, 5);
            Builder::Arc(p, 0.5f, 0.5f, pi * 0.5f, pi, 5);
            b.Lathe(p);
            break;
        }
        case PrimitiveType::Cylinder:
            b.Lathe({{0.5f, -1.f, 1.f, 0.f}, {0.5f, 1.f, 1.f, 0.f}});
            b.Disc(0.5f, 1.f, 1.f);
            b.Disc(0.5f, -1.f, -1.f);
            break;
        case PrimitiveType::Cone: {
            // The side's normal leans up by the slope: radius 0.5 over height 1.
            const glm::vec2 n = glm::normalize(glm::vec2(1.f, 0.5f));
            // The tip is a full ring of radius 0, so each segment keeps its own normal there. Half
            // of every side quad collapses at the tip and Triangle drops it.
            b.Lathe({{0.5f, -0.5f, n.x, n.y}, {0.f, 0.5f, n.x, n.y}});
            b.Disc(0.5f, -0.5f, -1.f);
            break;
        }
        case PrimitiveType::Plane: {
            const glm::vec3 n(0.f, 1.f, 0.f);
            b.Quad(b.Vertex({-5.f, 0.f, -5.f}, n), b.Vertex({5.f, 0.f, -5.f}, n),
                   b.Vertex({5.f, 0.f, 5.f}, n), b.Vertex({-5.f, 0.f, 5.f}, n));
            break;
        }
        case PrimitiveType::Quad: {
            // The face looks towards -z; Triangle turns the corners to match, whatever order they
            // are listed in.
            const glm::vec3 n(0.f, 0.f, -1.f);
            b.Quad(b.Vertex({-0.5f, -0.5f, 0.f}, n), b.Vertex({0.5f, -0.5f, 0.f}, n),
                   b.Vertex({0.5f, 0.5f, 0.f}, n), b.Vertex({-0.5f, 0.5f, 0.f}, n));
            break;
        }
    }
    return mesh;
}

}  // namespace render
