#pragma once

#include "base/Handle.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"

#include <string>
#include <string_view>

namespace Brell {

// A button that clicks audibly: its own sound, or else the default click, unless switched off here or for all.
class SoundButton final : public Engine::Button {
public:
    static void Describe(Engine::Fields<SoundButton>& fields);

    // For every sound button at once.
    static bool enableSoundButton();
    static void SetEnableSoundButton(bool enable);
    // The click of buttons that name no sound of their own; the audio module sets it as it starts.
    static std::string_view defaultClickSound();
    static void SetDefaultClickSound(std::string_view sound);

    bool isSoundEnable() const { return m_IsSoundEnable; }
    void SetSoundEnable(bool enable) { m_IsSoundEnable = enable; }

protected:
    void Press() override;

private:
    bool m_IsSoundEnable = true;
    std::string m_ClickSound;
    bool m_UseDefaultSound = true;
};

// Plays a sound when the button on its node is clicked. It takes the click itself, beside the button, so that code
// that replaces the button's listeners leaves the sound alone.
class ButtonPlaySound final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    static void Describe(Engine::Fields<ButtonPlaySound>& fields);

    // Empty plays the default click.
    std::string soundName;

    // Plays when the button takes the click, that is while it is interactable.
    void OnPointerClick(Engine::PointerEvent& event) override;

private:
    void OnEnable() override;

    Base::Handle<Engine::Button> m_Btn;
};

} // namespace Brell
