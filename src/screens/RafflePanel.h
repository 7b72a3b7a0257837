#pragma once

#include "base/Handle.h"
#include "engine/tween/Tween.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Button;
class Label;
class Node;
} // namespace Engine

namespace Brell {

class DataBaseModule;
class RaffleModule;

// The cash box wheel: a pointer swings over four sectors; draw stops it, an ad plays, and the box pays its base reward
// times the multiplier under the pointer. Every close uses the box up.
class RafflePanel final : public AbstractPanel {
public:
    struct CountRangeData {
        int count = 0;
        float minRange = 0; // exclusive, degrees
        float maxRange = 0; // inclusive
    };

    static constexpr float DrawWait = 0.5f;
    static constexpr int FlyIcons = 20;

    static void Describe(Engine::Fields<RafflePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;

    int cusCount() const { return m_CusCount; }
    const std::vector<int>& boxRatios() const { return m_BoxRatioList; }
    // The multiplier of a pointer angle in degrees; none outside every sector.
    std::optional<int> CountAt(float angle) const;

private:
    void OnCloseBtnEvent() { CloseSelf(); }
    void OnDrawBtnEvent();
    void OnCancelDrawBtnEvent() { CloseSelf(); }
    void OnDrawWaitEnd();

    void RefreshAll();
    void InitCashBoxRatio();
    void InitRangeData();
    void AutoRotatePoint();
    void SetCount();
    void SetCountStr();
    void SetCusRewardStr();

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Button> m_DrawBtn;
    Base::Handle<Engine::Button> m_CancelDrawBtn;
    Base::Handle<Engine::Label> m_RewardTxt;
    Base::Handle<Engine::Label> m_CountTxt;
    Base::Handle<Engine::Node> m_PointerRoot;
    Base::Handle<Engine::Node> m_FirstStep;
    Base::Handle<Engine::Node> m_SecondStep;
    Base::Handle<Engine::Node> m_ThirdStep;
    Base::Handle<Engine::Node> m_FourthStep;

    std::vector<CountRangeData> m_RangeDataList;
    std::vector<int> m_BoxRatioList;
    RaffleModule* m_RaffleModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    Engine::Tween m_CusTween;
    Engine::Tween m_DrawWait;
    CountRangeData m_MinData;
    int m_CusCount = 0;
    float m_AnimationTime = 2;
    // Shared with the ad callbacks of this opening: the box pays once, whichever callback comes first.
    std::shared_ptr<bool> m_BoxPaid;
};

} // namespace Brell
