#include "content/Layers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content {

void RegisterLayers() {
    using engine::LayerMask;
    LayerMask::SetLayerName(kLayerPlayer, "Player");
    LayerMask::SetLayerName(kLayerEnemy, "Enemy");
    LayerMask::SetLayerName(kLayerEnemySensor, "EnemySensor");
    LayerMask::SetLayerName(kLayerCoinSensor, "CoinSensor");
    LayerMask::SetLayerName(kLayerWall, "Wall");
    LayerMask::SetLayerName(kLayerCoin, "Coin");
    LayerMask::SetLayerName(kLayerFence, "Fence");
    LayerMask::SetLayerName(kLayerGround, "Ground");
    // Dropped coins lie among the crowd and the characters without pushing anyone.
    engine::Physics::IgnoreLayerCollision(kLayerCoin, kLayerPlayer, true);
    engine::Physics::IgnoreLayerCollision(kLayerCoin, kLayerEnemy, true);
    // Walls stop zombies, the yard fence stops the player; each lets the other through.
    engine::Physics::IgnoreLayerCollision(kLayerWall, kLayerPlayer, true);
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kLayerPlayer) engine::Physics::IgnoreLayerCollision(kLayerFence, layer, true);
        if (layer != kLayerCoin) engine::Physics::IgnoreLayerCollision(kLayerGround, layer, true);
    }
}

}  // namespace content
