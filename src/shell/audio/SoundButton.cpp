/*
 * Plays click sounds for buttons through the audio module, in two ways: as a button that sounds
 * when pressed, and as a component that takes the pointer click beside a plain button. Both share
 * one rule for choosing the sound and one default click, kept in static state.
 */
#include "shell/audio/SoundButton.h"

#include "base/Statics.h"
#include "engine/scene/Node.h"
#include "shell/audio/AudioModule.h"

namespace Brell {

namespace {

struct SoundButtons {
    bool enabled = true;
    std::string defaultClick;
};

constinit Base::Static<SoundButtons> s_SoundButtons;

// The button's own sound wins. Otherwise the default plays, if allowed and not empty; with
// neither, the click is silent.
void PlayClick(std::string_view sound, bool useDefault)
{
    if (!sound.empty())
        AudioModule::S().PlaySound(sound);
    else if (useDefault && !SoundButton::defaultClickSound().empty())
        AudioModule::S().PlaySound(SoundButton::defaultClickSound());
}

} // namespace

void SoundButton::Describe(Engine::Fields<SoundButton>& fields)
{
    fields.Inherit<Engine::Button>()
        .Add("m_IsSoundEnable", &SoundButton::m_IsSoundEnable)
        .Add("m_ClickSound", &SoundButton::m_ClickSound)
        .Add("m_UseDefaultSound", &SoundButton::m_UseDefaultSound);
}

bool SoundButton::enableSoundButton()
{
    return s_SoundButtons->enabled;
}

void SoundButton::SetEnableSoundButton(bool enable)
{
    s_SoundButtons->enabled = enable;
}

std::string_view SoundButton::defaultClickSound()
{
    // The view points into the stored string, so it is good until the default is next set.
    return s_SoundButtons->defaultClick;
}

void SoundButton::SetDefaultClickSound(std::string_view sound)
{
    s_SoundButtons->defaultClick = sound;
}

void SoundButton::Press()
{
    // The button's action runs first, so a handler that turns sounds off silences this very press.
    Button::Press();
    if (m_IsSoundEnable && enableSoundButton())
        PlayClick(m_ClickSound, m_UseDefaultSound);
}

void ButtonPlaySound::Describe(Engine::Fields<ButtonPlaySound>& fields)
{
    fields.Add("soundName", &ButtonPlaySound::soundName).Add("m_Btn", &ButtonPlaySound::m_Btn);
}

void ButtonPlaySound::OnEnable()
{
    // A button already assigned is kept, even one on another node.
    if (!m_Btn.get())
        m_Btn = node().GetComponent<Engine::Button>();
}

void ButtonPlaySound::OnPointerClick(Engine::PointerEvent&)
{
    if (const Engine::Button* button = m_Btn.get(); button && button->IsInteractable())
        PlayClick(soundName, true);
}

} // namespace Brell
