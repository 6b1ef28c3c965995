/*
 * Stores each transform's position, rotation and scale relative to its parent and works out world
 * values on demand. Setters change the local fields and call MarkDirty, which flags the whole
 * subtree; the next read through localToWorldMatrix rebuilds the cached matrix and rotation,
 * parents first. World-space setters convert their input into the parent's space and then store it
 * as local. SetParent also keeps the child lists, the scene and the active state in step with the
 * new parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform::~Transform() = default;

// A clean transform always has clean ancestors, since reading it cleans them. The version rises on
// every call, so a holder of an old version can tell that something changed even if nobody read
// the matrix in between.
void Transform::MarkDirty() {
    ++version_;
    if (dirty_) {
        // Children of a dirty transform are dirty already, but their versions still move.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // The parent's matrix goes on the left, so a point passes through the local transform
            // first. This call also cleans the parent, so its rotation is ready for the next line.
            world_ = parent_->localToWorldMatrix() * local;
            // Rotation is cached apart from the matrix, so scale never mixes into it. Normalizing
            // stops rounding errors from building up down the hierarchy.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

// Inverted anew on each call; only the forward matrix is cached.
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    // Called only to refresh worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerAngles(localRotation_);
}

// Multiplies the local scales up the chain and ignores rotations: 3 under a parent of 2 gives 6 on
// that axis.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(Euler(d));
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
    // Solves parent * local = r for local, hence the inverse on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Euler(d));
}
// Sets both fields directly so the subtree is marked once instead of twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(r);
    }
    MarkDirty();
}

glm::vec3 Transform::forward() const {
    return rotation() * kForward;
}
glm::vec3 Transform::right() const {
    return rotation() * kRight;
}
glm::vec3 Transform::up() const {
    return rotation() * kUp;
}
void Transform::SetForward(const glm::vec3& d) {
    SetRotation(LookRotation(d, kUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
// Rotates only. Under a scale of 2 a unit direction keeps length 1 here, while TransformVector
// returns length 2.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // A w of 0 drops the translation but keeps rotation and scale.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // In Self space the delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& e, Space space) {
    glm::quat q = Euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = AngleAxis(degrees, axis);
    // Swings the offset from the point and turns the object with it. Half a turn about y around
    // (1,0,0) takes (2,0,0) to (0,0,0): the offset (1,0,0) becomes (-1,0,0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse parenting a transform to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        LogError("Transform.SetParent: cannot parent " + gameObject()->name() +
                 " under its own child " + newParent->gameObject()->name());
        return;
    }
    // The world pose has to be read before the parent changes, because it is computed through the
    // old parent.
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    SetParentField(newParent);
    if (parent_) parent_->children_.push_back(this);

    GameObject* go = gameObject();
    go->NoteParentChange();
    // A child must share its parent's scene. Detaching to no parent leaves the scene as it is.
    if (parent_ && parent_->gameObject()->scene() != go->scene()) {
        go->world()->MoveToScene(go, parent_->gameObject()->scene());
    }
    if (worldPositionStays) {
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. On an
        // axis where the parent's scale is 0 the world value is kept, which avoids dividing by
        // zero.
        localScale_ = glm::vec3(ps.x != 0.f ? ws.x / ps.x : ws.x, ps.y != 0.f ? ws.y / ps.y : ws.y,
                                ps.z != 0.f ? ws.z / ps.z : ws.z);
        dirty_ = true;
        SetPositionAndRotation(wp, wr);
    } else {
        MarkDirty();
    }
    // An object without a parent is treated as having an active one.
    go->RefreshActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes one name per step, so "A/B" looks for A among the children, then B under it. Only the
// first child of a given name is followed, even if a later namesake holds the rest of the path. An
// empty path returns this transform, a missing part null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the list without this transform. In A, B, C,
    // moving A to 2 leaves B, C and inserts at the end: B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size still includes this transform, one past the last valid place; the clamp brings it
    // back.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
