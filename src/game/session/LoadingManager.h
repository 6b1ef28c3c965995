// The bootstrap scene's manager: sets the frame rate, loads the permanent scenes (the object
// pool lives there) and the first game scene beside them, and replaces the game scene on
// every reload.
#pragma once

#include <string>
#include <vector>

#include "toolkit/singleton/MonoSingleton.h"

class LoadingManager : public MonoSingleton<LoadingManager> {
    LW_COMPONENT(LoadingManager)

    std::vector<std::string> permanentScenes;
    std::string initialScene = "GameScene";
    std::string currentScene;

    void Awake() override;

    // Recalls every pooled object, unloads the game scene in the background, loads `name`
    // beside the permanent scenes.
    static void LoadScene(const std::string& name);
    static bool IsSceneOpen(const std::string& name);
};
