#pragma once

#include "engine/core/Rect.h"
#include "shell/GOComponentBase.h"
#include "shell/res/ResLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class Node;
} // namespace Engine

namespace Brell {

class BuildingLockItem;
class BuildingModule;
class BuildingTrigger;
class DataBaseModule;
class ResLoader;

// The area on the ground where the player pays a locked building open. While the player stands idle in it, money
// drains from the balances into the building's "Unlock_Need_Rec" every 0.02 s of physics time, at a rate that grows
// the longer they stay. Once every cost is paid the icons shrink away, the component removes itself and the unlock is
// broadcast. The payments are in the record, so they survive leaving and relaunching.
class GOCBuildingLock final : public GOComponentBase {
public:
    // Called once, right after the component is added: `lockRoot` holds the frame and the icons, `lockArea` is the
    // area's centre and size in its ground plane.
    void SetInfo(Engine::Node* lockRoot, Engine::Rect lockArea);

    void Reset2Cache() override;

    bool isUnlocked() const { return m_Unlocked; }

private:
    void OnFrameLoaded(const std::string& fullName);
    void OnIconsLoaded(const std::string& fullName);
    void FillIcons();
    void OnPlayerEnter(Engine::Collider& other);
    void OnPlayerStay(Engine::Collider& other);
    void OnPlayerExit(Engine::Collider& other);
    void PayStep();
    void Unlock();
    void FinishUnlock();
    int buildingUID() const;
    BuildingLockItem* icon(std::size_t index) const;

    Base::Handle<Engine::Node> m_TrsLockRoot;
    Engine::Rect m_LockArea;
    std::unique_ptr<ResLoader> m_Loader;
    Base::Handle<Engine::Node> m_ObjItemRoot;
    std::vector<Base::Handle<BuildingLockItem>> m_Items;
    Base::Handle<BuildingTrigger> m_Trigger;
    bool m_Unlocked = false;
    float m_CheckTimer = 0.02f;
    float m_Spd = 0.005f;
    float m_FlyCoinTime = 0;
    DataBaseModule* m_DataBaseModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
};

} // namespace Brell
