#pragma once

#include "base/Handle.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Engine {
class Button;
class Label;
class TextInput;
} // namespace Engine

namespace Brell {

// The frame rate, measured every half second of real time, with the lowest rate of a 30 s window.
class FPSCounter {
public:
    FPSCounter() { Reset(); }

    void Reset();
    // Counts a frame at real time `now`.
    void Step(double now);

    int fps() const { return m_FPS; }
    int minFPS() const { return m_MinFPS; }

private:
    int m_FPS = 0;
    int m_MinFPS = std::numeric_limits<int>::max();
    std::int64_t m_FPSTotalCount = 0;
    std::int64_t m_FPSLastCount = 0;
    double m_FPSLastUpdateTime = 0;
    double m_MinFPSLastUpdateTime = 0;
};

// Collections of the managed runtime; this game has none, so both counts stay 0.
class GCCounter {
public:
    void Reset(double now);
    void Step(double now);

    int gcTotalCount() const { return m_CGTotalCount; }
    int lastMinuteGCCount() const { return m_CGLastMinuteGCCount; }

private:
    int m_GCInitCount = 0;
    int m_CGTotalCount = 0;
    int m_CGLastMinuteGCCount = 0;
    int m_CGLastMinuteLastGCCount = 0;
    double m_LastUpdateTime = 0;
};

// A one-line overlay with the frame rate and the collection counts.
class DebugInfoPage final : public AbstractPage {
public:
    static void Describe(Engine::Fields<DebugInfoPage>& fields);

    void OnOpen(ArgSpan args) override;

    std::string Text() const;

private:
    void UpdateInfo();
    void RefreshText();
    void OnUpdateFps(float) { RefreshText(); }
    void OnUpdate() override { UpdateInfo(); }

    Base::Handle<Engine::Label> m_Text;
    FPSCounter m_FPSCount;
    GCCounter m_GCCounter;
};

// A developer command line.
class GMPanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<GMPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void SetCommand(std::string_view command);

private:
    void OnClickConfirmButton();
    void OnCloseButton() { CloseSelf(); }

    Base::Handle<Engine::TextInput> m_InputField;
    Base::Handle<Engine::Button> m_ConfirmButton;
    Base::Handle<Engine::Button> m_CloseButton;
};

// A preset command of the GM panel: runs at once, or fills the panel's input.
class GMButton final : public Engine::Component {
public:
    static void Describe(Engine::Fields<GMButton>& fields);

private:
    void OnStart() override;
    void OnClick();

    std::string m_Command;
    bool m_ExecuteDirectly = false;
};

} // namespace Brell
