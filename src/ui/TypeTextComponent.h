#pragma once

#include "base/Delegate.h"
#include "base/Handle.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// Types a text into a label one character at a time, keeping its colour, size, bold and italic tags whole and closing
// the open ones after every partial text. "[speed=...]" markers are removed. Steps count characters, not bytes.
class TypeTextComponent final : public Engine::Component {
public:
    using OnComplete = Base::Delegate<void()>;

    static void Describe(Engine::Fields<TypeTextComponent>& fields);

    // Shows the first character at once. A speed of 0 or less keeps the present one. A text with nothing to show
    // (empty, or tags only) completes inside the call.
    void SetText(std::string_view text, float speed = 0);
    void SkipTypeText();
    bool IsSkippable() const { return m_Typing; }
    void SetOnComplete(OnComplete callback) { m_OnCompleteCallback = std::move(callback); }

    const std::string& finalText() const { return m_FinalText; }
    float defaultSpeed() const { return m_DefaultSpeed; }

    static std::string RemoveSpeedMarkers(std::string_view text);

private:
    void OnAwake() override { FindLabel(); }
    void OnUpdate() override;
    void FindLabel();
    // Shows the next step, or ends the typing; false when it has ended.
    bool Step();
    void Finish();
    bool StartsAt(std::size_t at, std::u32string_view pattern) const;
    bool OccursAfter(std::size_t at, std::u32string_view pattern) const;
    char32_t At(std::size_t at) const { return at < m_Text.size() ? m_Text[at] : U'\0'; }
    bool Close(std::size_t length, std::string_view tag);
    void Show(std::size_t count);

    float m_DefaultSpeed = 0.05f;
    Base::Handle<Engine::Label> m_Label;
    std::string m_FinalText;
    OnComplete m_OnCompleteCallback;

    // The typing under way.
    bool m_Typing = false;
    std::u32string m_Text;
    std::size_t m_Index = 0;
    std::vector<std::string> m_OpenTags;
    float m_StepSeconds = 0;
    double m_NextStep = 0;
};

// The same on a label, which gets a TypeTextComponent when it has none.
namespace TypeTextComponentUtility {
void TypeText(Engine::Label& label, std::string_view text, float speed = 0,
              TypeTextComponent::OnComplete onComplete = {});
bool IsSkippable(const Engine::Label& label);
void SkipTypeText(Engine::Label& label);
} // namespace TypeTextComponentUtility

} // namespace Brell
