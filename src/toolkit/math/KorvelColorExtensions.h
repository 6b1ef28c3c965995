// Colour helpers on engine::Color, and the colour of a mesh. Our meshes are the built-in
// shapes, every vertex of one in its renderer's single colour, so a mesh's vertex colour is
// that colour.
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/visual/MeshRenderer.h"

class KorvelColorExtensions {
public:
    // The same colour with alpha a.
    static engine::Color ChangeAlpha(const engine::Color& color, float a) {
        return {color.r, color.g, color.b, a};
    }
    // color2's red, green and blue with color's alpha.
    static engine::Color ChangeColor(const engine::Color& color, const engine::Color& color2) {
        return {color2.r, color2.g, color2.b, color.a};
    }

    // The colour of the mesh's vertices; white without a mesh.
    static engine::Color GetMeshColor(const engine::MeshRenderer* mesh) {
        return mesh ? mesh->color : engine::Color::white();
    }
    // Paints every vertex of the mesh; nothing without one.
    static void ChangeMeshColor(engine::MeshRenderer* mesh, const engine::Color& color) {
        if (mesh) mesh->color = color;
    }
    // The same through any component: the mesh on its object.
    template <class T>
    static void ChangeMeshColor(T* component, const engine::Color& color) {
        if (!component) return;
        engine::GameObject* go = component->gameObject();
        ChangeMeshColor(go ? go->template GetComponent<engine::MeshRenderer>() : nullptr, color);
    }
};
