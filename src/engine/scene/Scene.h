// A scene: a named set of game objects that is loaded and unloaded as one. The world owns
// its scenes; a scene owns its objects (children included).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World* world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return isLoaded_; }
    World* world() const { return world_; }
    std::size_t objectCount() const { return objects_.size(); }
    // The objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of the scene, children included (a same-frame borrow).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class World;

    void Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Remove(GameObject* object);

    World* world_;
    std::string name_;
    int buildIndex_;
    bool isLoaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
