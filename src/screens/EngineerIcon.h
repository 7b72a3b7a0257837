#pragma once

#include "base/Handle.h"
#include "engine/render/Sprite.h"
#include "ui/DruneBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class RectTransform;
} // namespace Engine

namespace Brell {

class BuildingModule;
class EngineerModule;
class RoleModule;
struct TDRole;

// The engineer card of the engineer screens: quality frame, head, type, level, pieces toward the next level and the
// building the engineer works in. Put under any holder by GetOrAllocate; a tap opens the engineer's upgrade panel
// unless the owner has given its own handler. Every SetInfo shows all parts again, so owners switch parts off after it.
class EngineerIcon final : public DruneBehaviour {
public:
    using ClickHandler = std::function<void(Engine::Node& card)>;

    static void Describe(Engine::Fields<EngineerIcon>& fields);

    // An active card in the parent's hierarchy (the parent included), else a new one; null for a null parent.
    static EngineerIcon* GetOrAllocate(Engine::Node* parent);
    // A new card from the loaded card template, placed under `parent`; null when the template is not loaded.
    static EngineerIcon* Allocate(Engine::Node* parent);

    // A role id without a row hides the card and keeps what it showed.
    void SetInfo(std::string_view engineerUID);
    void RefreshAll();

    const std::string& engineerUID() const { return m_EngineerUID; }
    // Empty unless the owner has given its own.
    const ClickHandler& onClick() const { return m_OnClick; }
    // A handler also makes the card tappable.
    void SetOnClick(ClickHandler handler);
    void SetEnableEvent(bool enable);
    bool enableEvent() const;

    // Which parts show. Each setter redraws its part at once.
    bool isShowPiece() const { return m_IsShowPiece; }
    void SetShowPiece(bool show);
    bool isShowLv() const { return m_IsShowLv; }
    void SetShowLv(bool show);
    bool isShowType() const { return m_IsShowType; }
    void SetShowType(bool show);
    bool isShowBuildingIcon() const { return m_IsShowBuildingIcon; }
    void SetShowBuildingIcon(bool show);

protected:
    void OnCreate() override;

private:
    bool TryGetModules();
    void OnResetUI();
    void RefreshPiece();
    void RefreshLv();
    void RefreshType();
    void RefreshWorkBuilding();
    void OnDetailBtnEvent();
    void ShowSprite(Engine::Image* image, std::string_view name);

    std::vector<std::shared_ptr<const Engine::Atlas>> m_SpritesData;
    Base::Handle<Engine::Button> m_DetailBtn;
    Base::Handle<Engine::Image> m_QualityIcon;
    Base::Handle<Engine::Image> m_TypeIcon;
    Base::Handle<Engine::Image> m_HeadIcon;
    Base::Handle<Engine::Node> m_LvRoot;
    Base::Handle<Engine::Label> m_LvTxt;
    Base::Handle<Engine::Node> m_PieceRoot;
    Base::Handle<Engine::RectTransform> m_PieceCountImg;
    float m_PieceCountLength = 0;
    Base::Handle<Engine::Label> m_PieceCountValue;
    Base::Handle<Engine::Node> m_WorkBuildingRoot;
    Base::Handle<Engine::Image> m_WorkBuildingIcon;

    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
    std::string m_EngineerUID;
    const TDRole* m_RoleData = nullptr;
    ClickHandler m_OnClick;
    bool m_IsShowPiece = true;
    bool m_IsShowLv = true;
    bool m_IsShowType = true;
    bool m_IsShowBuildingIcon = true;
};

} // namespace Brell
