/*
 * Turns the position of the zombie nearest the wall into short sideways drags. A drag in progress
 * or its cooldown ends the frame early; otherwise the candidate and target are brought up to date,
 * the aiming error is drawn, and the angle left becomes a swipe that BotHands plays out over later
 * frames.
 */
#include "app/bot/BotAim.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"
#include "bases/BaseController.h"
#include "bases/WallController.h"
#include "enemies/EnemyController.h"
#include "engine/scene/Transform.h"
#include "turrets/BaseTurret.h"

namespace bot {
namespace {

// Degrees the shaft must turn (positive towards +x) to face the point.
float YawTo(const engine::Transform& shaft, const glm::vec3& point) {
    const glm::vec3 d = point - shaft.position();
    const float want = glm::degrees(std::atan2(d.x, d.z));
    float have = shaft.eulerAngles().y;
    if (have >= 180.f) have -= 360.f;
    // Wrapping picks the shorter way round: want 170 and have -170 give 340, which becomes -20.
    float err = want - have;
    while (err > 180.f) err -= 360.f;
    while (err < -180.f) err += 360.f;
    return err;
}

}  // namespace

// The settings are copied, but the generator is held by reference and must outlive this object.
BotAim::BotAim(const BotSettings& settings, BotRandom& random)
    : settings_(settings), random_(random) {}

void BotAim::Forget() {
    target_ = candidate_ = 0;
    errorDrawnAt_ = -1.0;
    cooldown_ = 0;
}

bool BotAim::Tick(BotHands& hands, BaseTurret& turret, BaseController& base, double now) {
    if (hands.IsSwiping()) return true;
    // After a stroke sets 6, the next five calls that get this far return here and the sixth aims
    // again.
    if (--cooldown_ > 0) return true;
    // The threat is the zombie nearest the wall (or the turret, with the wall down).
    WallController* wall = base.Wall();
    const bool wallUp = wall && wall->currHealth > 0.f;
    const glm::vec3 guard = wallUp ? wall->transform()->position() : turret.transform()->position();
    std::vector<EnemyController*> zombies = BotView::ZombiesByDistance(guard);
    if (zombies.empty() || !turret.Shaft) return false;
    EnemyController* nearest = zombies.front();
    const uint64_t nearestId = nearest->GetInstanceID();
    // A change of nearest zombie restarts the reaction clock, so a candidate must stay nearest for
    // the whole reaction time.
    if (nearestId != candidate_) {
        candidate_ = nearestId;
        candidateSince_ = now;
    }
    // A late player keeps on the old target until the new one has sunk in.
    if (nearestId != target_ && now - candidateSince_ >= settings_.reactionSeconds) {
        target_ = nearestId;
        errorDrawnAt_ = -1.0;
    }
    EnemyController* aimed = nullptr;
    for (EnemyController* z : zombies) {
        if (z->GetInstanceID() == target_) aimed = z;
    }
    // With a reaction time set, a vanished target leaves the turret still until the next one is
    // accepted.
    if (!aimed) aimed = settings_.reactionSeconds > 0.f ? nullptr : nearest;
    if (!aimed) return true;
    if (settings_.aimErrorDegrees > 0.f && (errorDrawnAt_ < 0.0 || now - errorDrawnAt_ >= 0.5)) {
        errorDegrees_ = settings_.aimErrorDegrees * random_.Signed();
        errorDrawnAt_ = now;
    }
    const float err = YawTo(*turret.Shaft, aimed->transform()->position()) + errorDegrees_;
    if (std::abs(err) > 1.5f) {
        const float rotate = turret.RotateSpeed > 0.f ? turret.RotateSpeed : 1.f;
        // Dividing by the turret's speed turns degrees into centimetres: at 20, 12 degrees is 0.6
        // cm, while 60 degrees would be 3 and is cut to 1.5.
        hands.Swipe({std::clamp(err / rotate, -1.5f, 1.5f), 0.f}, 4);
        cooldown_ = 6;
    }
    return true;
}

}  // namespace bot
