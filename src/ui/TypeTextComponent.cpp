/*
 * Types text by showing an ever longer prefix of it. SetText strips the speed markers, decodes the
 * rest to code points and takes the first step at once; OnUpdate then takes further steps as they
 * fall due. Step moves m_Index past tags, records the open ones in m_OpenTags and has Show write
 * the prefix plus the missing closing tags to the label. Typing ends in Finish when the text runs
 * out, or in SkipTypeText, which shows the whole text; both run the completion callback.
 */
#include "ui/TypeTextComponent.h"

#include "base/Log.h"
#include "base/Parse.h"
#include "base/Text.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Brell {

namespace {

// The loop ends only because TakeCodePoint removes what it reads from the front of the view. One
// element per code point lets m_Index count characters and never split a multi-byte one.
std::u32string Decode(std::string_view text)
{
    std::u32string decoded;
    while (!text.empty())
        decoded.push_back(Base::TakeCodePoint(text));
    return decoded;
}

std::string Encode(std::u32string_view text)
{
    std::string encoded;
    for (const char32_t code : text)
        Base::AppendCodePoint(encoded, code);
    return encoded;
}

} // namespace

void TypeTextComponent::Describe(Engine::Fields<TypeTextComponent>& fields)
{
    fields.Add("_defaultSpeed", &TypeTextComponent::m_DefaultSpeed).Add("label", &TypeTextComponent::m_Label);
}

std::string TypeTextComponent::RemoveSpeedMarkers(std::string_view text)
{
    constexpr std::string_view marker = "[speed=";
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, marker.size()) == marker) {
            // "Hi [speed=2]you" becomes "Hi you". A marker without "]" swallows the rest of the
            // text, so "Hi [speed=2" becomes "Hi ".
            const std::size_t end = text.find(']', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        kept.push_back(text[i++]);
    }
    return kept;
}

void TypeTextComponent::FindLabel()
{
    // A label assigned through the described field wins over the node's own. SetText calls this
    // too, so it also works before OnAwake has run.
    if (!m_Label)
        m_Label = node().GetComponent<Engine::Label>();
}

void TypeTextComponent::SetText(std::string_view text, float speed)
{
    FindLabel();
    // The speed is the seconds per character, so 0.05 types about 20 a second. A given speed also
    // becomes the default for later calls.
    if (speed > 0)
        m_DefaultSpeed = speed;
    m_FinalText = RemoveSpeedMarkers(text);
    if (Engine::Label* label = m_Label.get())
        label->SetText("");
    m_Typing = false;
    m_Text = Decode(m_FinalText);
    m_Index = 0;
    m_OpenTags.clear();
    m_StepSeconds = m_DefaultSpeed;
    m_Typing = true;
    m_NextStep = Engine::Time::time() + m_StepSeconds;
    // A text with nothing to show, an empty one included, is typed completely at once.
    if (!Step())
        Finish();
}

void TypeTextComponent::OnUpdate()
{
    while (m_Typing && Engine::Time::HasReached(m_NextStep)) {
        // Advancing from the planned time, not the current one, avoids drift and lets a slow frame
        // catch up: 0.2 s at 0.05 s per step shows about four characters in one update.
        m_NextStep += m_StepSeconds;
        if (!Step())
            Finish();
    }
}

void TypeTextComponent::SkipTypeText()
{
    // Cleared before the callback runs, so a callback that starts a new text does not have that
    // typing switched off again.
    m_Typing = false;
    if (Engine::Label* label = m_Label.get())
        label->SetText(m_FinalText);
    // The callback runs from a local copy, because it may replace the stored one while it is
    // running.
    if (const OnComplete callback = m_OnCompleteCallback)
        Base::Guard("TypeTextComponent", [&] { callback(); });
}

void TypeTextComponent::Finish()
{
    m_Typing = false;
    if (const OnComplete callback = m_OnCompleteCallback)
        Base::Guard("TypeTextComponent", [&] { callback(); });
}

bool TypeTextComponent::StartsAt(std::size_t at, std::u32string_view pattern) const
{
    // The clamp keeps substr from throwing when the position lies past the end; the empty
    // remainder then simply fails to match.
    return std::u32string_view(m_Text).substr(std::min(at, m_Text.size()), pattern.size()) == pattern;
}

bool TypeTextComponent::OccursAfter(std::size_t at, std::u32string_view pattern) const
{
    return m_Text.find(pattern, at + 1) != std::u32string::npos;
}

bool TypeTextComponent::Close(std::size_t length, std::string_view tag)
{
    const auto last = std::find(m_OpenTags.rbegin(), m_OpenTags.rend(), tag);
    // Drops the innermost open tag of that name: with b, i, b open, closing b removes the last. A
    // reverse iterator's base is one element further on, hence the next. A closing tag that
    // matches nothing is still skipped.
    if (last != m_OpenTags.rend())
        m_OpenTags.erase(std::next(last).base());
    m_Index += length;
    return m_Index < m_Text.size();
}

bool TypeTextComponent::Step()
{
    std::size_t& i = m_Index;
    const std::size_t n = m_Text.size();
    // Each pass either skips a whole tag, after which the checks start again at a "<", or shows one more character.
    while (i < n) {
        // The opening part has 8 characters, so six hex digits put ">" at offset 14 and eight put
        // it at 16, giving tags of 15 or 17 characters. Without a later closing tag the text is
        // typed as it stands.
        if (StartsAt(i, U"<color=#") && (At(i + 14) == U'>' || At(i + 16) == U'>') && OccursAfter(i, U"</color>")) {
            i += At(i + 16) == U'>' ? 17 : 15;
            m_OpenTags.emplace_back("color");
            // The checks run in a fixed order, so another tag right behind this one may belong to
            // a check already passed; starting over catches it.
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"</color>")) {
            if (!Close(8, "color"))
                return false;
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"<size=")) {
            const std::size_t close = m_Text.find(U'>', i);
            // With no ">" there is nothing to read: the characters are typed as they stand.
            if (close != std::u32string::npos) {
                const std::string number = Encode(std::u32string_view(m_Text).substr(i + 6, close - i - 6));
                if (Base::Parse<float>(number)) {
                    i = close;
                    m_OpenTags.emplace_back("size");
                }
            }
        }
        if (StartsAt(i, U"</size>")) {
            if (!Close(7, "size"))
                return false;
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"<b>") && OccursAfter(i, U"</b>")) {
            i += 3;
            m_OpenTags.emplace_back("b");
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"</b>")) {
            if (!Close(4, "b"))
                return false;
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"<i>") && OccursAfter(i, U"</i>")) {
            i += 3;
            m_OpenTags.emplace_back("i");
            if (At(i) == U'<')
                continue;
        }
        if (StartsAt(i, U"</i>")) {
            if (!Close(4, "i"))
                return false;
            if (At(i) == U'<')
                continue;
        }
        if (i >= n)
            return false;
        // The count includes the character at i, so the index moves on only afterwards.
        Show(i + 1);
        ++i;
        return true;
    }
    return false;
}

void TypeTextComponent::Show(std::size_t count)
{
    std::string shown = Encode(std::u32string_view(m_Text).substr(0, count));
    // Closing runs from the innermost tag outwards: with color and b open, "</b></color>" is
    // appended, which keeps the partial text well nested.
    for (auto tag = m_OpenTags.rbegin(); tag != m_OpenTags.rend(); ++tag)
        shown += "</" + *tag + ">";
    if (Engine::Label* label = m_Label.get())
        label->SetText(shown);
}

namespace TypeTextComponentUtility {

void TypeText(Engine::Label& label, std::string_view text, float speed, TypeTextComponent::OnComplete onComplete)
{
    auto& typer = label.node().GetOrAddComponent<TypeTextComponent>();
    typer.SetText(text, speed);
    typer.SetOnComplete(std::move(onComplete));
}

bool IsSkippable(const Engine::Label& label)
{
    // Asking does not add a component; a label without one has nothing to skip.
    const auto* const typer = label.node().GetComponent<TypeTextComponent>();
    return typer && typer->IsSkippable();
}

void SkipTypeText(Engine::Label& label)
{
    label.node().GetOrAddComponent<TypeTextComponent>().SkipTypeText();
}

} // namespace TypeTextComponentUtility

} // namespace Brell
