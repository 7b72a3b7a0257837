/*
 * Turns pointer events and keys into the state of the canvas's controls. Selectable keeps the
 * pressed state and shows it as tint and scale; the other controls build on it and check
 * IsInteractable before acting on the user's input. Toggle, Slider and Dropdown store a value
 * through one setter that ignores an unchanged one, updates the linked visuals and then tells the
 * listeners. TextInput edits by code point index: pointer and keys move an anchor and a caret, and
 * edits pass through Change, which applies the limit. Its focus follows the event system's
 * selection.
 */
#include "engine/canvas/Controls.h"

#include <cmath>

#include "base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

// Selectable

void Selectable::Describe(Fields<Selectable>& fields)
{
    fields.Add("interactable", &Selectable::m_Interactable)
        .Add("targetGraphic", &Selectable::m_TargetGraphic)
        .Add("normalColor", &Selectable::m_NormalColor)
        .Add("pressedColor", &Selectable::m_PressedColor)
        .Add("disabledColor", &Selectable::m_DisabledColor)
        .Add("pressedScale", &Selectable::m_PressedScale);
}

void Selectable::OnAwake()
{
    // A graphic already assigned wins; the node's own is only the fallback.
    if (!m_TargetGraphic)
        m_TargetGraphic = node().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    // A control disabled in mid-press must let go now, or ShowState would leave it at its pressed
    // scale.
    if (!interactable)
        m_Pressed = false;
    ShowState();
}

bool Selectable::IsInteractable() const
{
    // The control's own flag and the groups above it must both agree, and the groups are asked
    // anew on each call.
    return m_Interactable && CanvasGroup::AllowsInteraction(node());
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The old graphic gets its neutral tint back first, as nothing here will touch it after the
    // switch.
    if (Graphic* old = m_TargetGraphic.get())
        old->SetTint(Color::White);
    m_TargetGraphic = graphic;
    ShowState();
}

void Selectable::OnPointerDown(PointerEvent&)
{
    // A press on a blocked control leaves it unpressed, so it neither scales nor changes colour.
    m_Pressed = IsInteractable();
    ShowState();
}

void Selectable::OnPointerUp(PointerEvent&)
{
    m_Pressed = false;
    ShowState();
}

void Selectable::OnDisable()
{
    // Restores the resting scale too, so that a control disabled while held does not come back
    // shrunk or enlarged.
    m_Pressed = false;
    ShowState();
}

void Selectable::ShowState()
{
    if (m_PressedScale != 1) {
        Node& self = node();
        // m_RestingScale is set only while the pressed scale is applied, which keeps repeated
        // calls from scaling twice. With a resting scale of 2 and a pressed scale of 0.9 the node
        // goes to 1.8, stays there on further calls, and returns to exactly 2 on release.
        if (m_Pressed && !m_RestingScale) {
            m_RestingScale = self.localScale();
            self.SetLocalScale(*m_RestingScale * m_PressedScale);
        } else if (!m_Pressed && m_RestingScale) {
            self.SetLocalScale(*m_RestingScale);
            m_RestingScale.reset();
        }
    }
    Graphic* graphic = m_TargetGraphic.get();
    if (!graphic)
        return;
    // The disabled colour depends on the control's own flag alone, not on the groups above.
    if (!m_Interactable)
        graphic->SetTint(m_DisabledColor);
    else
        graphic->SetTint(m_Pressed ? m_PressedColor : m_NormalColor);
}

// Button

void Button::OnPointerClick(PointerEvent&)
{
    if (IsInteractable())
        Press();
}

void Button::Press()
{
    m_OnClick.Invoke();
}

// Toggle

void Toggle::Describe(Fields<Toggle>& fields)
{
    fields.Inherit<Selectable>().Add("isOn", &Toggle::m_IsOn).Add("graphic", &Toggle::m_Graphic);
}

void Toggle::SetIsOn(bool on)
{
    // Setting the current value again is silent, so a listener may write the same value back
    // without starting a loop.
    if (on == m_IsOn)
        return;
    SetIsOnWithoutNotify(on);
    m_OnValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_IsOn = on;
    ShowValue();
}

void Toggle::SetGraphic(Graphic* graphic)
{
    m_Graphic = graphic;
    ShowValue();
}

void Toggle::OnPointerClick(PointerEvent&)
{
    if (IsInteractable())
        SetIsOn(!m_IsOn);
}

void Toggle::ShowValue()
{
    if (Graphic* graphic = m_Graphic.get())
        graphic->SetEnabled(m_IsOn);
}

// Slider

void Slider::Describe(Fields<Slider>& fields)
{
    fields.Inherit<Selectable>()
        .Add("minValue", &Slider::m_Min)
        .Add("maxValue", &Slider::m_Max)
        .Add("value", &Slider::m_Value)
        .Add("wholeNumbers", &Slider::m_WholeNumbers)
        .Add("direction", &Slider::m_Direction)
        .Add("fillRect", &Slider::m_FillRect)
        .Add("handleRect", &Slider::m_HandleRect);
}

float Slider::Clamped(float value) const
{
    // The limits may be given in either order: with a minimum of 10 and a maximum of 0 the value
    // is still held between 0 and 10, while the normalized value 0 means 10.
    value = std::clamp(value, std::min(m_Min, m_Max), std::max(m_Min, m_Max));
    return m_WholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify)
{
    value = Clamped(value);
    // Compared after clamping and rounding, so dragging within one whole-number step notifies
    // nobody.
    if (value == m_Value)
        return;
    // The value and its visuals are up to date before the listeners run.
    m_Value = value;
    ShowValue();
    if (notify)
        m_OnValueChanged.Invoke(value);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

void Slider::SetRange(float min, float max)
{
    m_Min = min;
    m_Max = max;
    // Both limits must be stored before this, as it clamps the old value to the new range and
    // notifies if that moves it.
    Set(m_Value, true);
    // Needed even when the value stays: 5 in a range of 0 to 10 sits at 0.5, but at 0.25 once the
    // range is 0 to 20.
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole)
{
    m_WholeNumbers = whole;
    Set(m_Value, true);
}

void Slider::SetDirection(Direction direction)
{
    m_Direction = direction;
    ShowValue();
}

float Slider::normalizedValue() const
{
    // An empty range has no fraction to compute and counts as 0, which avoids a division by zero.
    return m_Max == m_Min ? 0.0f : InverseLerp(m_Min, m_Max, m_Value);
}

void Slider::SetNormalizedValue(float value)
{
    SetValue(Lerp(m_Min, m_Max, Clamp01(value)));
}

void Slider::SetFillRect(RectTransform* fill)
{
    m_FillRect = fill;
    ShowValue();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    m_HandleRect = handle;
    ShowValue();
}

void Slider::ShowValue()
{
    const float fraction = normalizedValue();
    const int along = axis();
    // The value is shown through anchors alone. At a fraction of 0.25 the fill spans 0 to 0.25
    // along the axis, or 0.75 to 1 when reversed; across the axis it spans the whole parent.
    // Anchors set by hand on these rectangles are overwritten.
    if (RectTransform* fill = m_FillRect.get()) {
        Vec2 low(0);
        Vec2 high(1);
        if (reversed())
            low[along] = 1 - fraction;
        else
            high[along] = fraction;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        Vec2 low(0);
        Vec2 high(1);
        // Equal anchors along the axis pin the handle to a point, so its length there does not
        // depend on the parent's.
        low[along] = high[along] = reversed() ? 1 - fraction : fraction;
        handle->SetAnchors(low, high);
    }
}

void Slider::FollowPointer(const PointerEvent& event)
{
    if (!IsInteractable())
        return;
    // The handle moves within its parent, the slide area; without a handle, within the slider.
    const RectTransform* area = m_HandleRect ? m_HandleRect->parentRectTransform() : nullptr;
    if (!area)
        area = node().GetComponent<RectTransform>();
    Vec2 local;
    if (!area || !Canvas::ScreenPointToLocal(*area, event.position, local))
        return;
    const Rect rect = area->rect();
    const int along = axis();
    // A collapsed area has no positions to tell apart, and the division below would fail.
    if (rect.size()[along] <= 0)
        return;
    // In an area from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75. With a range of 0 to 8
    // the value becomes 6, or 2 when reversed; ShowValue mirrors the fraction again, so the handle
    // still lands under the pointer.
    const float fraction = Clamp01((local[along] - rect.min()[along]) / rect.size()[along]);
    SetNormalizedValue(reversed() ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    // The value jumps to the pointer on the press itself, before any drag.
    FollowPointer(event);
}

void Slider::OnBeginDrag(PointerEvent& event)
{
    FollowPointer(event);
}

void Slider::OnDrag(PointerEvent& event)
{
    FollowPointer(event);
}

// Dropdown

void Dropdown::Describe(Fields<Dropdown>& fields)
{
    fields.Inherit<Selectable>()
        .Add("options", &Dropdown::m_Options)
        .Add("value", &Dropdown::m_Value)
        .Add("caption", &Dropdown::m_Caption)
        .Add("template", &Dropdown::m_Template);
}

void Dropdown::SetOptions(std::vector<std::string> options)
{
    m_Options = std::move(options);
    // Set clamps against m_Options, so the new list must already be in place. A value of 4 becomes
    // 2 when three options remain, and -1, meaning no choice, when none do; listeners hear of
    // either.
    Set(m_Options.empty() ? -1 : std::clamp(m_Value, 0, static_cast<int>(m_Options.size()) - 1), true);
    // The index may be unchanged while the text behind it is new, and Set then returns early.
    ShowValue();
}

void Dropdown::Set(int value, bool notify)
{
    value = m_Options.empty() ? -1 : std::clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
    if (value == m_Value)
        return;
    m_Value = value;
    ShowValue();
    if (notify)
        m_OnValueChanged.Invoke(value);
}

void Dropdown::SetValue(int value)
{
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    Set(value, false);
}

void Dropdown::SetCaption(Label* caption)
{
    m_Caption = caption;
    ShowValue();
}

void Dropdown::SetTemplate(Node* list)
{
    m_Template = list;
    // The list starts closed, whatever state it was left in.
    if (list)
        list->SetActive(false);
}

void Dropdown::ShowValue()
{
    if (Label* caption = m_Caption.get())
        caption->SetText(m_Value >= 0 ? m_Options[static_cast<std::size_t>(m_Value)] : std::string());
}

bool Dropdown::isExpanded() const
{
    const Node* list = m_Template.get();
    return list && list->activeSelf();
}

void Dropdown::Show()
{
    Node* list = m_Template.get();
    if (!list)
        return;
    // The items lie in the list itself or, for a long list, in the content of a scroll rectangle inside it.
    Node* items = list;
    // The list is normally inactive at this point, so the search has to include inactive nodes.
    if (const ScrollRect* scroll = list->GetComponentInChildren<ScrollRect>(Inactive::Include);
        scroll && scroll->content())
        items = &scroll->content()->node();
    if (items->childCount() == 0)
        return;
    Node& item = items->child(0);
    // The first item is the pattern for the rest. Two items and five options make three clones;
    // they are kept, and a later list of three options only deactivates the last two.
    for (int i = items->childCount(); i < static_cast<int>(m_Options.size()); ++i)
        item.Clone(items);
    // The callbacks live in the items, so they hold a handle and check it instead of keeping a
    // bare pointer to the dropdown.
    const Base::Handle<Dropdown> self(this);
    const auto pick = [self](int index) {
        if (Dropdown* dropdown = self.get()) {
            // Closed first, so that listeners to the new value already find the list hidden.
            dropdown->Hide();
            dropdown->SetValue(index);
        }
    };
    for (int i = 0; i < items->childCount(); ++i) {
        Node& entry = items->child(i);
        const bool used = i < static_cast<int>(m_Options.size());
        entry.SetActive(used);
        if (!used)
            continue;
        if (Label* label = entry.GetComponentInChildren<Label>(Inactive::Include))
            label->SetText(m_Options[static_cast<std::size_t>(i)]);
        if (Button* button = entry.GetComponent<Button>()) {
            // Items are reused between openings; without clearing, each opening would add another
            // callback to the same item.
            button->onClick().Clear();
            button->onClick().Add([pick, i] { pick(i); });
        }
        if (Toggle* toggle = entry.GetComponent<Toggle>()) {
            toggle->onValueChanged().Clear();
            // Marking the current option must not count as picking it. Clicking the marked item
            // switches it off but still picks it: the value stays, the list closes, and the mark
            // is set again at the next opening.
            toggle->SetIsOnWithoutNotify(i == m_Value);
            toggle->onValueChanged().Add([pick, i](bool) { pick(i); });
        }
    }
    list->SetActive(true);
}

void Dropdown::Hide()
{
    if (Node* list = m_Template.get())
        list->SetActive(false);
}

void Dropdown::OnPointerClick(PointerEvent&)
{
    if (!IsInteractable())
        return;
    if (isExpanded())
        Hide();
    else
        Show();
}

// TextInput

namespace {

// One phase of the blink; the caret is shown for this long, then hidden for as long.
constexpr double CaretBlinkSeconds = 0.5;

std::u32string Decode(std::string_view text)
{
    std::u32string codePoints;
    while (!text.empty())
        codePoints.push_back(Base::TakeCodePoint(text));
    return codePoints;
}

std::string Encode(std::u32string_view codePoints)
{
    std::string text;
    for (const char32_t c : codePoints)
        Base::AppendCodePoint(text, c);
    return text;
}

} // namespace

void TextInput::Describe(Fields<TextInput>& fields)
{
    fields.Inherit<Selectable>()
        .Add("text", &TextInput::m_Text)
        .Add("characterLimit", &TextInput::m_CharacterLimit)
        .Add("textLabel", &TextInput::m_TextLabel)
        .Add("placeholder", &TextInput::m_Placeholder);
}

void TextInput::SetText(std::string_view text)
{
    Change(std::string(text));
    // Change has only clamped the caret, and its listeners have run by now; the caret then goes to
    // the end, which needs another ShowText.
    m_Caret = m_Anchor = length();
    ShowText();
}

void TextInput::SetCharacterLimit(int limit)
{
    // Zero means no limit, and negative limits become zero.
    m_CharacterLimit = std::max(limit, 0);
    // Cuts the present text to the new limit, with a notification if it got shorter.
    Change(m_Text);
}

void TextInput::SetTextLabel(Label* label)
{
    m_TextLabel = label;
    ShowText();
}

void TextInput::SetPlaceholder(Graphic* placeholder)
{
    m_Placeholder = placeholder;
    ShowText();
}

std::size_t TextInput::length() const
{
    return Base::CountCodePoints(m_Text);
}

void TextInput::Select(std::size_t anchor, std::size_t caret)
{
    const std::size_t end = length();
    // Callers may pass positions past the end, as the Right key does; they stop at the end here.
    m_Anchor = std::min(anchor, end);
    m_Caret = std::min(caret, end);
    RestartBlink();
    ShowText();
}

void TextInput::Change(std::string text)
{
    // The limit counts code points, not bytes, and the cut is made on decoded text so that no
    // character is split.
    if (m_CharacterLimit > 0 && Base::CountCodePoints(text) > static_cast<std::size_t>(m_CharacterLimit))
        text = Encode(Decode(text).substr(0, static_cast<std::size_t>(m_CharacterLimit)));
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    const std::size_t end = length();
    // Both positions must stay within the text before it is shown and before listeners read it.
    m_Caret = std::min(m_Caret, end);
    m_Anchor = std::min(m_Anchor, end);
    ShowText();
    m_OnValueChanged.Invoke(m_Text);
}

void TextInput::Replace(std::size_t before, std::size_t after, std::string_view typed)
{
    // Replaces the selection or, without one, `before` code points left of the caret and `after`
    // right of it. Backspace is (1, 0), Delete is (0, 1) and typing is (0, 0).
    std::u32string text = Decode(m_Text);
    std::size_t from = selectionBegin();
    std::size_t to = selectionEnd();
    if (from == to) {
        // Taking the smaller number keeps the unsigned index from wrapping below zero at the start
        // of the text.
        from -= std::min(before, from);
        to = std::min(to + after, text.size());
    }
    std::u32string inserted = Decode(typed);
    // The field holds a single line, so pasted or typed line breaks are dropped.
    std::erase_if(inserted, [](char32_t c) { return c == '\n' || c == '\r'; });
    const std::size_t kept = text.size() - (to - from);
    if (m_CharacterLimit > 0) {
        // Only the inserted part is shortened, never the text around it. With a limit of 10, a
        // text of 10 and 3 selected, 7 are kept and at most 3 go in. The inner minimum gives a
        // room of 0 if the kept text already exceeds the limit.
        const std::size_t room =
            static_cast<std::size_t>(m_CharacterLimit) - std::min(kept, std::size_t(m_CharacterLimit));
        inserted.resize(std::min(inserted.size(), room));
    }
    if (from == to && inserted.empty())
        return;
    text.replace(from, to - from, inserted);
    // Set before Change, so that listeners see the caret behind the inserted text.
    m_Caret = m_Anchor = from + inserted.size();
    RestartBlink();
    Change(Encode(text));
    // Replacing a selection with identical text makes Change return early, yet the caret has
    // moved.
    ShowText();
}

void TextInput::MoveCaret(std::size_t to, bool select)
{
    // Moving with `select` keeps the anchor, so the selection grows or shrinks; otherwise both
    // meet at the new place.
    Select(select ? m_Anchor : to, to);
}

void TextInput::RestartBlink()
{
    // Unscaled time keeps the blink independent of the game's time scale.
    m_BlinkStart = Time::unscaledTime();
    m_CaretShown = m_Focused;
}

void TextInput::ShowText()
{
    if (Label* label = m_TextLabel.get()) {
        label->SetRichText(false);
        label->SetText(m_Text);
        // Starts from the label's present marks, so only the caret and the selection change.
        Label::EditMarks marks = label->editMarks();
        marks.caret = m_CaretShown && m_Focused ? std::optional<std::size_t>(m_Caret) : std::nullopt;
        // Without focus an empty range hides the selection, though the anchor and the caret keep
        // their places.
        marks.selectionBegin = m_Focused ? selectionBegin() : 0;
        marks.selectionEnd = m_Focused ? selectionEnd() : 0;
        label->SetEditMarks(marks);
    }
    if (Graphic* placeholder = m_Placeholder.get())
        placeholder->SetEnabled(m_Text.empty() && !m_Focused);
}

std::optional<std::size_t> TextInput::IndexUnder(Vec2 screenPoint)
{
    Label* label = m_TextLabel.get();
    Vec2 local;
    if (!label || !Canvas::ScreenPointToLocal(label->rectTransform(), screenPoint, local))
        return std::nullopt;
    return label->IndexAt(local);
}

void TextInput::OnPointerDown(PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    if (!IsInteractable())
        return;
    if (const std::optional<std::size_t> index = IndexUnder(event.position))
        Select(*index, *index);
}

void TextInput::OnPointerClick(PointerEvent&)
{
    if (IsInteractable() && EventSystem::selected() != &node())
        EventSystem::SetSelected(&node());
}

void TextInput::OnBeginDrag(PointerEvent& event)
{
    if (!IsInteractable())
        return;
    // The selection starts where the press began, not where the pointer was when the movement
    // became a drag.
    if (const std::optional<std::size_t> index = IndexUnder(event.pressPosition))
        Select(*index, *index);
    OnDrag(event);
}

void TextInput::OnDrag(PointerEvent& event)
{
    if (!IsInteractable())
        return;
    // A drag takes the focus too, without waiting for a click.
    if (EventSystem::selected() != &node())
        EventSystem::SetSelected(&node());
    if (const std::optional<std::size_t> index = IndexUnder(event.position))
        MoveCaret(*index, true);
}

void TextInput::OnSelect()
{
    if (!IsInteractable())
        return;
    // Must precede RestartBlink, which shows the caret only when focused.
    m_Focused = true;
    Input::SetTextEntryActive(true);
    RestartBlink();
    ShowText();
}

void TextInput::OnDeselect()
{
    // Selecting a blocked field never gave it the focus, so there is no edit to end.
    if (!m_Focused)
        return;
    m_Focused = false;
    m_CaretShown = false;
    Input::SetTextEntryActive(false);
    ShowText();
    // Comes last, so listeners find the field already out of editing.
    m_OnEndEdit.Invoke(m_Text);
}

void TextInput::OnDisable()
{
    Selectable::OnDisable();
    // Gives up the selection only if it is this field's own, leaving another control's alone.
    if (EventSystem::selected() == &node())
        EventSystem::SetSelected(nullptr);
}

void TextInput::HandleKeys()
{
    const bool select = Input::IsHeld(Key::Shift);
    // Without Shift, Left and Right first collapse a selection to its edge: with 2 to 5 selected,
    // Left goes to 2 and Right to 5, not one step from the caret.
    const bool collapse = !select && m_Anchor != m_Caret;
    if (Input::IsHeld(Key::Control) && Input::WentDown(Key::A)) {
        SelectAll();
        // Returning here also skips typed text, so the A cannot replace what was just selected.
        return;
    }
    if (Input::WasTyped(Key::Left))
        MoveCaret(collapse ? selectionBegin() : m_Caret - std::min<std::size_t>(m_Caret, 1), select);
    if (Input::WasTyped(Key::Right))
        MoveCaret(collapse ? selectionEnd() : m_Caret + 1, select);
    if (Input::WasTyped(Key::Home))
        MoveCaret(0, select);
    if (Input::WasTyped(Key::End))
        MoveCaret(length(), select);
    if (Input::WasTyped(Key::Backspace))
        Replace(1, 0, {});
    if (Input::WasTyped(Key::Delete))
        Replace(0, 1, {});
    if (!Input::typedText().empty())
        Replace(0, 0, Input::typedText());
}

void TextInput::OnUpdate()
{
    if (!m_Focused)
        return;
    HandleKeys();
    // Half a second on, half a second off: shown 0.3 seconds after the last restart, hidden at
    // 0.7, shown again at 1.1. ShowText runs only when this flips.
    const bool caret = std::fmod(Time::unscaledTime() - m_BlinkStart, 2 * CaretBlinkSeconds) < CaretBlinkSeconds;
    if (caret != m_CaretShown) {
        m_CaretShown = caret;
        ShowText();
    }
    // Keys and text of this frame have been applied by now, so they are part of the finished edit.
    if (Input::WentDown(Key::Enter))
        EventSystem::SetSelected(nullptr);
}

} // namespace Engine
