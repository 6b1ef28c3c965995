// A desk in a base where the player buys upgrades: a trigger on the ground in front of a kiosk.
// When the player's character stands on it with no finger on the screen, the desk opens its
// panel (and the wave button slides away); when the character walks off, the panel closes and
// the wave button comes back. A helper character, or the player still steering, opens nothing.
// PlayerUpgradeDesk and BaseUpgradeDesk say which panel.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class BuildingStatus;
namespace engine {
class Collider;
}

class UpgradeDesk : public engine::Component {
public:
    // --- scene settings -------------------------------------------------------------------
    // The desk's building; a destroyed desk neither opens nor closes its panel.
    engine::Ref<BuildingStatus> status;
    // --- run-time -------------------------------------------------------------------------
    // This desk opened the panel and has not closed it (the panel may have been closed by its
    // own hidden button meanwhile).
    bool isOpen = false;
    bool isUsable = true;

    void SetUsable(bool value) { isUsable = value; }

    // The opening test, every physics step while a collider stays in the trigger.
    void OnTriggerStay(engine::Collider& other) override;
    // The closing test.
    void OnTriggerExit(engine::Collider& other) override;

    // The desk collapsed with its base while its panel was open: the player cannot step off
    // it any more to close the panel, so it closes now and the wave button comes back.
    void OnBuildingDestroyed();

    void Start() override;

    // Tag and layer the player's body is recognised by.
    static constexpr const char* CharacterTag = "Character";
    static constexpr const char* PlayerLayer = "Player";
    // The tag of the desk's trigger object.
    static constexpr const char* DeskTag = "UpgradeDesk";

protected:
    virtual void OpenPanel() = 0;
    virtual void ClosePanel() = 0;

private:
    bool IsBroken() const;
    static bool IsPlayerBody(const engine::Collider& other);
    void CloseFromDesk();

    engine::Subscription destroyedSub_;
};
