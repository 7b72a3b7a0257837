#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"

namespace Engine {

class Label;

// A control the pointer presses. It shows its state by tinting its target graphic and, if told to, by giving way under
// the finger; it responds only while it and every canvas group above it are interactable.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Describe(Fields<Selectable>& fields);

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and the groups above it.
    bool IsInteractable() const;
    bool isPressed() const { return m_Pressed; }

    Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
    void SetTargetGraphic(Graphic* graphic);
    // Its scale while pressed, as a share of its scale at rest.
    float pressedScale() const { return m_PressedScale; }
    void SetPressedScale(float scale) { m_PressedScale = scale; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    void OnAwake() override;
    void OnEnable() override { ShowState(); }
    void OnDisable() override;
    void ShowState();

private:
    bool m_Interactable = true;
    Base::Handle<Graphic> m_TargetGraphic;
    Color m_NormalColor = Color::White;
    Color m_PressedColor = Color::FromBytes(200, 200, 200);
    Color m_DisabledColor = Color::FromBytes(200, 200, 200, 128);
    float m_PressedScale = 1;
    bool m_Pressed = false;
    std::optional<Vec3> m_RestingScale;
};

// Calls its listeners when clicked. It takes the click also when the hit lands on a child, such as its label or a
// marker over it, and when its own image is switched off.
class Button : public Selectable, public IPointerClickHandler {
public:
    Base::Event<>& onClick() { return m_OnClick; }

    void OnPointerClick(PointerEvent& event) override;

protected:
    // Called for a click while interactable.
    virtual void Press();

private:
    Base::Event<> m_OnClick;
};

// On or off. A change from code tells the listeners too, unless it says otherwise.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Fields<Toggle>& fields);

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Base::Event<bool>& onValueChanged() { return m_OnValueChanged; }

    // Shown while on.
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEvent& event) override;

private:
    void OnCreate() override { ShowValue(); }
    void ShowValue();

    bool m_IsOn = false;
    Base::Handle<Graphic> m_Graphic;
    Base::Event<bool> m_OnValueChanged;
};

// A value between two ends, set by dragging along its rectangle.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Describe(Fields<Slider>& fields);

    float value() const { return m_Value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return m_Min; }
    float maxValue() const { return m_Max; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return m_Direction; }
    void SetDirection(Direction direction);
    // From 0 at the start to 1 at the end.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    Base::Event<float>& onValueChanged() { return m_OnValueChanged; }

    // The fill grows from the start to the value; the handle sits at the value.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

private:
    void OnCreate() override { ShowValue(); }
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void ShowValue();
    void FollowPointer(const PointerEvent& event);
    int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    float m_Min = 0;
    float m_Max = 1;
    float m_Value = 0;
    bool m_WholeNumbers = false;
    Direction m_Direction = Direction::LeftToRight;
    Base::Handle<RectTransform> m_FillRect;
    Base::Handle<RectTransform> m_HandleRect;
    Base::Event<float> m_OnValueChanged;
};

// One option of a list. A click opens the list under it; picking an option closes it and sets the value.
//
// The list is built from `template`: an inactive node whose first child is the item, a Button or a Toggle holding a
// Label. For a long list the item may lie in the content of a ScrollRect inside the template. A press anywhere else
// closes the list.
class Dropdown : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    static void Describe(Fields<Dropdown>& fields);

    const std::vector<std::string>& options() const { return m_Options; }
    void SetOptions(std::vector<std::string> options);
    // -1 with no options. Setting it from code tells the listeners when it changes.
    int value() const { return m_Value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Base::Event<int>& onValueChanged() { return m_OnValueChanged; }

    void SetCaption(Label* caption);
    void SetTemplate(Node* list);

    bool isExpanded() const;
    void Show();
    void Hide();

    void OnPointerClick(PointerEvent& event) override;
    void OnSelect() override {}
    void OnDeselect() override { Hide(); }

private:
    void OnCreate() override { ShowValue(); }
    void Set(int value, bool notify);
    void ShowValue();

    std::vector<std::string> m_Options;
    int m_Value = -1;
    Base::Handle<Label> m_Caption;
    Base::Handle<Node> m_Template;
    Base::Event<int> m_OnValueChanged;
};

// A line of text the player types. It takes the keyboard while selected and edits at a blinking caret: typing replaces
// the selection, the arrows, Home and End move the caret and with Shift held select, Backspace and Delete remove the
// selection or one character, Control and A select all. A tap places the caret and a drag selects.
class TextInput : public Selectable,
                  public IPointerClickHandler,
                  public ISelectHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    static void Describe(Fields<TextInput>& fields);

    const std::string& text() const { return m_Text; }
    // Puts the caret at the end.
    void SetText(std::string_view text);
    // In code points; 0 for none.
    int characterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);
    bool isFocused() const { return m_Focused; }

    // Places in the text as counts of code points before them. The selection runs from the anchor to the caret, in
    // either direction, and is empty when they meet.
    std::size_t caret() const { return m_Caret; }
    std::size_t selectionBegin() const { return std::min(m_Anchor, m_Caret); }
    std::size_t selectionEnd() const { return std::max(m_Anchor, m_Caret); }
    // Both are kept within the text.
    void Select(std::size_t anchor, std::size_t caret);
    void SelectAll() { Select(0, length()); }

    // Shows the text; the placeholder shows while it is empty.
    void SetTextLabel(Label* label);
    void SetPlaceholder(Graphic* placeholder);

    Base::Event<const std::string&>& onValueChanged() { return m_OnValueChanged; }
    // When typing ends, by Enter or by selecting something else.
    Base::Event<const std::string&>& onEndEdit() { return m_OnEndEdit; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void OnCreate() override { ShowText(); }
    void OnUpdate() override;
    void OnDisable() override;
    void ShowText();
    void Change(std::string text);
    std::size_t length() const;
    // Types or deletes: the selection, or the `before` code points before the caret and the `after` ones after it,
    // give way to `typed`, as much of it as the character limit lets in.
    void Replace(std::size_t before, std::size_t after, std::string_view typed);
    void MoveCaret(std::size_t to, bool select);
    void HandleKeys();
    // The place in the text under a screen point; nothing without a label or off its plane.
    std::optional<std::size_t> IndexUnder(Vec2 screenPoint);
    void RestartBlink();

    std::string m_Text;
    int m_CharacterLimit = 0;
    bool m_Focused = false;
    bool m_CaretShown = false;
    std::size_t m_Caret = 0;
    std::size_t m_Anchor = 0;
    double m_BlinkStart = 0;
    Base::Handle<Label> m_TextLabel;
    Base::Handle<Graphic> m_Placeholder;
    Base::Event<const std::string&> m_OnValueChanged;
    Base::Event<const std::string&> m_OnEndEdit;
};

} // namespace Engine
