/*
 * Keeps a scene's owned objects in one vector, with each object storing its scene and its own
 * index there, so removal needs no search.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(World* world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->transform()->parent() == nullptr) out.push_back(o.get());
    }
    return out;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Remove(GameObject* object) {
    std::size_t i = object->sceneIndex_;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing shifts the later objects down by one, so their indices are rewritten: removing index
    // 1 of 4 turns the old 2 and 3 into 1 and 2.
    for (std::size_t j = i; j < objects_.size(); ++j) objects_[j]->sceneIndex_ = j;
    out->scene_ = nullptr;
    return out;
}

}  // namespace engine
