// Shows one of the built-in shapes at its object's transform, in one flat colour, lit by
// the scene light. Objects that cast shadows get a soft dark disc on the ground below them.
// The renderer draws every visible MeshRenderer of a shape in one batch, so changing the
// colour or the shape costs nothing per frame.
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/visual/PrimitiveType.h"
#include "engine/visual/VisualRegistry.h"

namespace engine {

class MeshRenderer : public Component {
    LW_COMPONENT(MeshRenderer)
public:
    PrimitiveType shape = PrimitiveType::Cube;
    Color color = Color::white();  // linear 0..1, alpha below 1 blends
    bool castShadows = true;
    // Hidden without being disabled (a flashing hit, a building that has collapsed).
    bool visible = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisualList<MeshRenderer>;
    VisualSlot visualSlot_;
};

}  // namespace engine
