#pragma once

#include "base/Handle.h"
#include "engine/render/Sprite.h"
#include "ui/DruneBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Label;
class Node;
class RectTransform;
class Button;
} // namespace Engine

namespace Brell {

class EngineerModule;
class PubModule;
class RoleModule;
struct TDRole;

// The sprite and effect names of the recruit screens by engineer quality. A quality outside blue to golden gets the
// first one of each.
namespace RecruitHelper {

std::string_view GetRecruitCardBg(int quality);
std::string_view GetRecruitUpgradeIcon(int quality);
std::string_view GetRecruitProbabilityIcon(int quality);
std::string_view GetPieceCountIcon(int quality);
std::string_view GetSelectEffectName(int quality);
std::string_view GetFilpEffectName(int quality);

} // namespace RecruitHelper

// One candidate card of the pub: the engineer's picture, type and name, the pieces the card gives at the chosen
// multiple, the engineer's progress or a "new" marker, and markers for taken, highlighted and drawn. A tap on its
// detail button opens the engineer's upgrade panel.
class RecruitCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<RecruitCell>& fields);

    // Binds the card to a candidate row (0 to 2) and shows it for the multiple. A row without a known role leaves the
    // card as it was.
    void SetInfo(int index, int sacleCount);
    void RefreshAll() { RefreshEngineerInfo(); }

    void ShowSelectEffect(bool isShow);
    void ShowBoomEffect();
    // One half of a turn about the vertical axis: to edge-on in the first half, back to face-on in the second.
    void ActionRaffAnima(bool isInFirstHalf, float actionTime);

    int index() const { return m_Index; }
    const TDRole* roleData() const { return m_RoleData; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool TryGetModules();
    void RefreshEngineerInfo();
    void RefreshExp();
    void OnDetailBtnEvent();
    void ShowSprite(Engine::Image* image, std::string_view name, bool isNative = false);

    std::vector<std::shared_ptr<const Engine::Atlas>> m_Atlas;
    Base::Handle<Engine::Image> m_ScaleOneBg;
    Base::Handle<Engine::Image> m_ScaleTwoBg;
    Base::Handle<Engine::Image> m_ScaleThreeBg;
    Base::Handle<Engine::Image> m_EngineerPaint;
    Base::Handle<Engine::Image> m_Type;
    Base::Handle<Engine::Label> m_EngineerName;
    Base::Handle<Engine::Label> m_PieceCount;
    Base::Handle<Engine::Node> m_ExpRoot;
    float m_PieceSliderLength = 0;
    Base::Handle<Engine::RectTransform> m_PieceSlider;
    Base::Handle<Engine::Label> m_PieceValue;
    Base::Handle<Engine::Label> m_LvTips;
    Base::Handle<Engine::Node> m_NewFlag;
    Base::Handle<Engine::Node> m_MaskRoot;
    Base::Handle<Engine::Node> m_Mask;
    Base::Handle<Engine::Node> m_BoomFlag;
    Base::Handle<Engine::Node> m_SelectFlag;
    Base::Handle<Engine::Button> m_DetailBtn;

    PubModule* m_PubModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    const TDRole* m_RoleData = nullptr;
    int m_ScaleCount = 1;
    int m_Index = 1;
};

} // namespace Brell
