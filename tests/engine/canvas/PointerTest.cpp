/*
 * Checks how presses, moves, key strokes and text fed into Input reach the controls on a screen
 * canvas: buttons, toggles, dropdowns, sliders, joysticks, text fields and scroll views. Fed
 * events are handled when frames run, so the helpers feed first and run frames after. A touch goes
 * to the top-most element that accepts hits, and from there up to a control that handles it. The
 * tests give points in canvas units, which ScreenOf turns into pixels. The text and scroll tests
 * add their own control to the shared camera and canvas.
 */
#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Joystick.h"
#include "engine/canvas/Layout.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"

namespace Engine {
namespace {

using Testing::IsNear;

// A root canvas on an orthographic camera that looks along +z from the origin, scaled from 1920 x 1080, with a
// raycaster. At that screen size a canvas unit is a pixel and the canvas's centre is the screen's.
class PointerTest : public CanvasTest {
protected:
    // The frame fits the canvas to the camera before a test adds anything, as ScreenOf relies on
    // that scale.
    PointerTest() : m_Camera(MakeCamera()), m_Canvas(MakeScreenCanvas(m_Camera)) { RunFrames(); }

    static Camera& MakeCamera()
    {
        Camera& camera = Node::Create("UICamera").AddComponent<Camera>();
        // The size is half the height of the view, so its top edge lies at y = 5.
        camera.SetOrthographic(5);
        camera.SetClipRange(0.1f, 1000);
        return camera;
    }

    static Canvas& MakeScreenCanvas(Camera& camera)
    {
        Canvas& canvas = MakeCanvas();
        canvas.node().AddComponent<CanvasScaler>();
        canvas.node().AddComponent<GraphicRaycaster>();
        canvas.SetCamera(&camera);
        return canvas;
    }

    // The offset is half of 1920 by 1080, so it holds only while the screen has that size.
    static Vec2 ScreenOf(Vec2 canvasPoint) { return canvasPoint + Vec2(960, 540); }

    // Without a counter the button gets no listener. The listener keeps the pointer, so the
    // counter has to live for as long as the button is clicked.
    Button& MakeButton(Node& parent, Vec2 size, Vec2 position, int* clicks)
    {
        Image& image = MakeImage(parent, size, position);
        Button& button = image.node().AddComponent<Button>();
        if (clicks)
            button.onClick().Add([clicks] { ++*clicks; });
        return button;
    }

    // Down and up at one canvas point within one frame.
    static void Tap(Vec2 canvasPoint)
    {
        Input::FeedPress(ScreenOf(canvasPoint));
        Input::FeedRelease(ScreenOf(canvasPoint));
        RunFrames();
    }

    // The press gets a frame of its own, then each step moves on by an equal part and runs a
    // frame. From x = 0 to 100 in five steps the pointer stops at 20, 40, 60, 80 and 100. With
    // release false the finger stays down, so that a test can look at the control while it is
    // held, and the test has to end the touch itself.
    static void Drag(Vec2 from, Vec2 to, int steps = 5, bool release = true)
    {
        Input::FeedPress(ScreenOf(from));
        RunFrames();
        for (int i = 1; i <= steps; ++i) {
            Input::FeedMove(ScreenOf(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))));
            RunFrames();
        }
        if (release) {
            Input::FeedRelease(ScreenOf(to));
            RunFrames();
        }
    }

    // The camera is declared before the canvas because members are initialised in this order and
    // the canvas is built with the camera.
    Camera& m_Camera;
    Canvas& m_Canvas;
};

TEST_F(PointerTest, RootCanvasFillsTheCameraViewAtAnyAspect)
{
    RectTransform& corner = MakeRect(m_Canvas.node(), {10, 10});
    // Anchored to the top right, the node sits on the canvas's corner and so shows where the
    // canvas ends in the world.
    corner.SetAnchors({1, 1}, {1, 1});
    RunFrames();
    EXPECT_TRUE(IsNear(corner.node().position(), {5.0f * 16 / 9, 5, 100}));

    // The smaller scale decides the canvas size. For 2048 x 1536 the scales are 2048 / 1920 =
    // 1.067 and 1.422, and dividing by 1.067 gives 1920 x 1440.
    const std::tuple<int, int, Vec2> screens[] = {
        {2340, 1080, {2340, 1080}}, {2048, 1536, {1920, 1440}}, {1280, 720, {1920, 1080}}};
    for (const auto& [width, height, size] : screens) {
        Screen::SetSize(width, height);
        RunFrames();
        EXPECT_TRUE(IsNear(Vec3(m_Canvas.node().GetComponent<RectTransform>()->size(), 0), Vec3(size, 0)))
            << width << 'x' << height;
        // The product is taken first and in floating point; width / height alone would be cut to a
        // whole number, 2 for 2340 / 1080.
        EXPECT_TRUE(IsNear(corner.node().position(), {5.0f * width / height, 5, 100}));
    }
    // Fitted once, the canvas stays as it is.
    const int rebuilds = Canvas::rebuildCount();
    RunFrames(3);
    EXPECT_EQ(Canvas::rebuildCount(), rebuilds);
}

TEST_F(PointerTest, CamerasGetTheListsOfTheirCanvasesOuterFirst)
{
    Node& inner = MakeRect(m_Canvas.node(), {300, 300}).node();
    MakeImage(inner, {100, 100});
    Canvas& nested = inner.AddComponent<Canvas>();
    MakeImage(m_Canvas.node(), {100, 100}).node().SetAsFirstSibling();
    // A second camera with a canvas of its own, whose list must not turn up among those of the
    // first.
    Camera& other = MakeCamera();
    Canvas& elsewhere = MakeScreenCanvas(other);
    MakeImage(elsewhere.node(), {100, 100});
    // Switched off and on, the outer canvas is now known after the nested one.
    m_Canvas.SetEnabled(false);
    m_Canvas.SetEnabled(true);
    RunFrames();

    std::vector<const DrawList*> lists;
    Rendering::drawListSources().Invoke(m_Camera, lists);
    EXPECT_EQ(lists, (std::vector<const DrawList*>{&m_Canvas.drawList(), &nested.drawList()}));

    // The hidden layer is not among what a UI camera sees.
    m_Camera.SetCullingMask(MaskOf(UILayer));
    inner.ForEachInSubtree([](Node& node) { node.SetLayer(HiddenUILayer); });
    // The listeners add to the vector, so it is emptied before the second call.
    lists.clear();
    // No frame runs after the layer change: the camera's mask is compared with the layer at the
    // moment of the call.
    Rendering::drawListSources().Invoke(m_Camera, lists);
    EXPECT_EQ(lists, (std::vector<const DrawList*>{&m_Canvas.drawList()}));
}

TEST_F(PointerTest, ButtonTakesClicksUntilItsListenerGoesOrItIsNotInteractable)
{
    int clicks = 0;
    Button& button = MakeButton(m_Canvas.node(), {200, 100}, {300, 0}, &clicks);
    int other = 0;
    // Kept in a variable because Remove needs the same delegate that was added; a second lambda
    // with the same body would be a different one.
    const Base::Delegate<void()> listener = [&other] { ++other; };
    button.onClick().Add(listener);
    RunFrames();

    Tap({300, 0});
    // The button covers x from 200 to 400, so this tap misses it and both counters stay at 1.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 1);

    button.onClick().Remove(listener);
    Tap({350, 40});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);

    // A button that gives under the finger comes back when released.
    button.SetPressedScale(0.9f);
    // Press and release are fed separately, with a frame between them, so that the scale can be
    // seen while the finger is down.
    Input::FeedPress(ScreenOf({300, 0}));
    RunFrames();
    EXPECT_TRUE(IsNear(button.node().localScale(), Vec3(0.9f)));
    Input::FeedRelease(ScreenOf({300, 0}));
    RunFrames();
    EXPECT_EQ(button.node().localScale(), Vec3(1));
    // The release still counts as a click even though the button had shrunk under the finger.
    EXPECT_EQ(clicks, 3);

    button.SetInteractable(false);
    Tap({300, 0});
    // The button's own switch goes back on first, so the next tap is refused by the group alone.
    button.SetInteractable(true);
    button.node().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap({300, 0});
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, ClickReachesTheButtonThroughAChildOrWithItsImageOff)
{
    int clicks = 0;
    Button& button = MakeButton(m_Canvas.node(), {200, 100}, {0, 0}, &clicks);
    // The marker covers x from 60 to 100 and y from 10 to 50, inside the button, and has no click
    // handler of its own.
    Image& marker = MakeImage(button.node(), {40, 40}, {80, 30});
    RunFrames();
    Tap({80, 30});
    EXPECT_EQ(clicks, 1);

    // With its own image off, the button can still be reached through the marker, whose hit is
    // passed up to it.
    button.node().GetComponent<Image>()->SetEnabled(false);
    RunFrames();
    Tap({80, 30});
    EXPECT_EQ(clicks, 2);
    // Where only the switched-off image was, nothing is hit.
    Tap({-80, -30});
    EXPECT_EQ(clicks, 2);
    (void)marker;
}

TEST_F(PointerTest, TheTopMostHitTakesTheClick)
{
    int below = 0;
    int above = 0;
    MakeButton(m_Canvas.node(), {200, 200}, {0, 0}, &below);
    Button& top = MakeButton(m_Canvas.node(), {200, 200}, {50, 0}, &above);
    RunFrames();
    // The first button ends at x = 100 and the second begins at -50, so both lie under this point.
    // The later sibling is drawn above and takes the click.
    Tap({25, 0});
    EXPECT_EQ(above, 1);

    // A canvas sorted above wins over hierarchy order.
    Node& raised = MakeRect(m_Canvas.node(), {1920, 1080}).node();
    // As first sibling this node lies below both buttons in the hierarchy, so only the sorting
    // order of 100 can put it on top.
    raised.SetAsFirstSibling();
    Canvas& overlay = raised.AddComponent<Canvas>();
    overlay.SetOverrideSorting(true);
    overlay.SetSortingOrder(100);
    // A nested canvas takes touches through a raycaster of its own, which is what a later step
    // switches off.
    raised.AddComponent<GraphicRaycaster>();
    int overlayClicks = 0;
    MakeButton(raised, {100, 100}, {25, 0}, &overlayClicks);
    RunFrames();
    Tap({25, 0});
    EXPECT_EQ(overlayClicks, 1);

    // Switched off, its raycaster lets the touch through; so does a group that blocks nothing, and the hidden layer.
    raised.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({25, 0});
    EXPECT_EQ(above, 2);
    top.node().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap({25, 0});
    EXPECT_EQ(below, 1);
    // The group blocks again before the layer changes, so the next tap tests the hidden layer on
    // its own.
    top.node().GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    top.node().ForEachInSubtree([](Node& node) { node.SetLayer(HiddenUILayer); });
    Tap({25, 0});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 2);

    // Nor is a button parked at scale 0 hit, anywhere.
    int parked = 0;
    // A scale of 0 cannot be inverted, so taking the touch back into the button's own space gives
    // no usable point. Such a button must count as missed, not as hit everywhere.
    MakeButton(m_Canvas.node(), {10, 10}, {500, 300}, &parked).node().SetLocalScale(Vec3(0));
    RunFrames();
    Tap({25, 0});
    EXPECT_EQ(parked, 0);
    // The tap still arrived at the lowest button, so the parked one did not swallow it.
    EXPECT_EQ(below, 3);
}

TEST_F(PointerTest, AHitAreaTakesTouchesAndATurnedElementIsHitWhereItShows)
{
    Node& area = MakeRect(m_Canvas.node(), {100, 100}, {-400, 0}).node();
    area.AddComponent<HitArea>();
    int clicks = 0;
    area.AddComponent<Button>().onClick().Add([&clicks] { ++clicks; });
    // Turned 60 degrees about y, it shows half as wide.
    area.SetLocalEulerAngles({0, 60, 0});
    RunFrames();
    // The cosine of 60 degrees is 0.5, so the area shows from -25 to 25 around its middle. A tap
    // 40 to the side misses, although it would hit the unturned width of 50 to each side, and one
    // at 20 hits.
    Tap({-400 + 40, 0});
    EXPECT_EQ(clicks, 0);
    Tap({-400 + 20, 0});
    EXPECT_EQ(clicks, 1);
    // A HitArea takes touches but adds nothing to the draw list.
    EXPECT_TRUE(m_Canvas.drawList().empty());
}

TEST_F(PointerTest, ChangesFromCodeFireTheEvents)
{
    Toggle& toggle = MakeImage(m_Canvas.node(), {80, 80}, {-300, 0}).node().AddComponent<Toggle>();
    std::vector<bool> toggled;
    toggle.onValueChanged().Add([&toggled](bool on) { toggled.push_back(on); });
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    RunFrames();
    Tap({-300, 0});
    // The first call reports true, the repeated one changes nothing and stays silent, and the
    // third switches off without an event. The tap then switches on again and reports the second
    // true.
    EXPECT_EQ(toggled, (std::vector<bool>{true, true}));

    Dropdown& dropdown = MakeImage(m_Canvas.node(), {300, 80}, {200, 300}).node().AddComponent<Dropdown>();
    Label& caption = MakeLabel(dropdown.node(), "");
    dropdown.SetCaption(&caption);
    std::vector<int> picked;
    dropdown.onValueChanged().Add([&picked](int value) { picked.push_back(value); });
    dropdown.SetOptions({"English", "Deutsch", "中文"});
    dropdown.SetValue(2);
    // Setting the options already picks the first one and reports 0; SetValue then reports 2.
    EXPECT_EQ(picked, (std::vector<int>{0, 2}));
    EXPECT_EQ(caption.text(), "中文");
}

TEST_F(PointerTest, DropdownListPicksAnOption)
{
    Dropdown& dropdown = MakeImage(m_Canvas.node(), {300, 80}, {0, 300}).node().AddComponent<Dropdown>();
    // The list serves as a template: it holds one item, which is used again for each option, and
    // the layout group stacks the results.
    Node& list = MakeRect(dropdown.node(), {300, 300}, {0, -200}).node();
    list.AddComponent<VerticalLayoutGroup>();
    Image& item = MakeImage(list, {300, 60});
    item.node().AddComponent<Button>();
    MakeLabel(item.node(), "", {300, 60});
    dropdown.SetTemplate(&list);
    dropdown.SetOptions({"Low", "Medium", "High"});
    RunFrames();

    Tap({0, 300});
    ASSERT_TRUE(dropdown.isExpanded());
    // The list's top lies at 300 - 200 + 150; the third item two rows of 60 below that.
    Tap({0, 250 - 120 - 30});
    EXPECT_FALSE(dropdown.isExpanded());
    // The three rows are centred at 220, 160 and 100, and the tap at 100 is on the third, index 2.
    EXPECT_EQ(dropdown.value(), 2);

    Tap({0, 300});
    ASSERT_TRUE(dropdown.isExpanded());
    // A tap outside the list closes it and leaves the value as it was.
    Tap({-800, -400});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
}

TEST_F(PointerTest, DropdownListMayScrollAndMarksTheChosenOption)
{
    Dropdown& dropdown = MakeImage(m_Canvas.node(), {300, 80}, {0, 300}).node().AddComponent<Dropdown>();
    // At a height of 120 the list shows two rows of 60 at a time, and the mask cuts off the rest.
    Node& list = MakeImage(dropdown.node(), {300, 120}, {0, -100}).node();
    list.AddComponent<RectMask>();
    auto& scroll = list.AddComponent<ScrollRect>();
    RectTransform& content = MakeRect(list, {0, 0});
    // Anchored along the top edge and with the pivot at the top, the content is as wide as the
    // list and grows downwards when the fitter changes its height.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    content.SetAnchoredPosition({0, 0});
    content.node().AddComponent<VerticalLayoutGroup>();
    content.node().AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                            ContentSizeFitter::Fit::PreferredSize);
    scroll.SetContent(&content);
    Image& item = MakeImage(content.node(), {300, 60});
    item.node().AddComponent<Toggle>();
    MakeLabel(item.node(), "", {300, 60});
    dropdown.SetTemplate(&list);
    dropdown.SetOptions({"English", "Dansk", "Deutsch", "Español", "Français"});
    // Chosen before the list opens, so that opening it has to mark the second item.
    dropdown.SetValue(1);
    RunFrames();

    Tap({0, 300});
    ASSERT_TRUE(dropdown.isExpanded());
    // One more run of frames lets the layout group and the fitter size the newly made items before
    // they are measured.
    RunFrames();
    // Five options give exactly five children, so no spare template item is left among them.
    EXPECT_EQ(content.node().childCount(), 5);
    EXPECT_EQ(content.size().y, 5 * 60);
    EXPECT_TRUE(content.node().child(1).GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(content.node().child(0).GetComponent<Toggle>()->isOn());
    // Scrolled to its end, the list shows the last two options below its top at 300 - 100 + 60.
    scroll.SetVerticalNormalizedPosition(0);
    RunFrames();
    // With rows 3 and 4 in view, the second one is centred 90 below the list's top, at 170.
    Tap({0, 260 - 60 - 30});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 4);
}

TEST_F(PointerTest, SliderFollowsThePointer)
{
    Slider& slider = MakeImage(m_Canvas.node(), {400, 40}, {0, -200}).node().AddComponent<Slider>();
    slider.SetRange(0, 10);
    std::vector<float> values;
    slider.onValueChanged().Add([&values](float value) { values.push_back(value); });
    RunFrames();
    Tap({100, -200});
    // The slider runs from -200 to 200, so x = 100 is at 300 / 400 = 0.75 of the range from 0 to
    // 10.
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    Drag({100, -200}, {-300, -200});
    // The finger ends 100 units past the left end, and the value stops at the minimum.
    EXPECT_FLOAT_EQ(slider.value(), 0);
    EXPECT_FLOAT_EQ(values.front(), 7.5f);
}

TEST_F(PointerTest, JoystickIsExactlyZeroAtRestAndItsKnobFollowsTheDrag)
{
    // The zone is far larger than the base, so a drag may leave the stick and still stay over the
    // area that takes the touch.
    RectTransform& zone = MakeRect(m_Canvas.node(), {800, 800}, {-500, -100});
    zone.node().AddComponent<HitArea>();
    Joystick& stick = zone.node().AddComponent<Joystick>();
    RectTransform& base = MakeImage(zone.node(), {200, 200}).rectTransform();
    RectTransform& knob = MakeImage(base.node(), {80, 80}).rectTransform();
    stick.SetParts(&base, &knob);
    stick.SetRadius(100);
    RunFrames();
    EXPECT_EQ(Joystick::Axis(Joystick::MovementName), Vec2(0));

    // A tiny movement is inside the dead zone.
    Drag({-500, -100}, {-495, -100}, 1, false);
    EXPECT_EQ(Joystick::Axis("Movement"), Vec2(0));
    // The finger is now 50 right and 300 up of the base's middle, about 304 units away. Direction
    // is kept but length is limited: the axis to 1 and the knob to the radius of 100.
    Input::FeedMove(ScreenOf({-500 + 50, -100 + 300}));
    RunFrames();
    const Vec2 value = Joystick::Axis("Movement");
    EXPECT_NEAR(glm::length(value), 1, 1e-4f);
    EXPECT_GT(value.y, value.x);
    EXPECT_NEAR(glm::length(Vec2(knob.node().localPosition())), 100, 1e-3f);

    Input::FeedRelease(ScreenOf({-450, 200}));
    RunFrames();
    // The comparison is exact on purpose: a tiny remainder after the release would count as
    // movement.
    EXPECT_EQ(Joystick::Axis("Movement"), Vec2(0));
    EXPECT_EQ(Vec2(knob.node().localPosition()), Vec2(0));
    // An axis that no stick here drives reads as zero as well.
    EXPECT_EQ(Joystick::Axis("Steering"), Vec2(0));
}

TEST_F(PointerTest, AJoystickMeasuresFromTheMiddleOfItsBaseWhateverThePivot)
{
    RectTransform& zone = MakeRect(m_Canvas.node(), {800, 800}, {-500, -100});
    zone.node().AddComponent<HitArea>();
    Joystick& stick = zone.node().AddComponent<Joystick>();
    RectTransform& base = MakeImage(zone.node(), {200, 200}).rectTransform();
    // With the pivot in the lower left corner, the base's own origin is no longer its middle,
    // which lies at (100, 100).
    base.SetPivot({0, 0});
    RectTransform& knob = MakeImage(base.node(), {80, 80}).rectTransform();
    stick.SetParts(&base, &knob);
    stick.SetRadius(100);
    // A floating base moves to where the finger goes down, so deflection is measured from the
    // first touch.
    stick.SetFloating(true);
    RunFrames();
    const Vec2 knobAtRest(knob.node().localPosition());

    Drag({-500, -100}, {-400, -100}, 1, false);
    const Vec2 value = Joystick::Axis("Movement");
    EXPECT_NEAR(value.x, 1, 1e-3f) << "straight to the right of the finger's first touch";
    EXPECT_NEAR(value.y, 0, 1e-3f);
    // The knob's position counts from the base's pivot, so its travel of 100 is measured from the
    // middle at (100, 100).
    EXPECT_NEAR(glm::distance(Vec2(knob.node().localPosition()), Vec2(100, 100)), 100, 1e-3f);

    Input::FeedRelease(ScreenOf({-400, -100}));
    RunFrames();
    EXPECT_EQ(Joystick::Axis("Movement"), Vec2(0));
    EXPECT_EQ(Vec2(knob.node().localPosition()), knobAtRest) << "the knob is back in the middle of its base";
}

class TextInputTest : public PointerTest {
protected:
    TextInputTest()
        : m_Input(MakeImage(m_Canvas.node(), {600, 80}, {0, 400}).node().AddComponent<TextInput>()),
          m_Label(MakeLabel(m_Input.node(), "", {600, 80}))
    {
        m_Input.SetTextLabel(&m_Label);
        RunFrames();
    }

    static void Press(Key key, bool withShift = false)
    {
        // Shift goes down before the key and up only after the frame has run, so it is held when
        // the key is handled. The key itself goes down and up within that frame.
        if (withShift)
            Input::FeedKey(Key::Shift, true);
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
        RunFrames();
        if (withShift)
            Input::FeedKey(Key::Shift, false);
    }

    static void Type(std::string_view text)
    {
        Input::FeedText(text);
        RunFrames();
    }

    // The caret mark is absent in the dark half of a blink as well as without focus, so a single
    // look cannot tell the two apart.
    bool CaretDrawn() const { return m_Label.editMarks().caret.has_value(); }

    // The order matters here too: the label is made below the input's node, so the input has to be
    // initialised first.
    TextInput& m_Input;
    Label& m_Label;
};

TEST_F(TextInputTest, TakesTypingWhileSelectedWithABlinkingCaret)
{
    m_Input.SetCharacterLimit(8);
    std::string ended;
    m_Input.onEndEdit().Add([&ended](const std::string& value) { ended = value; });

    Tap({0, 400});
    EXPECT_TRUE(m_Input.isFocused());
    EXPECT_TRUE(Input::isTextEntryActive());
    Type("Hölzer");
    Press(Key::Backspace);
    // Backspace leaves "Hölze" with five characters. The limit of 8 has room for three more, so "n
    // u" is taken and the rest dropped.
    Type("n und mehr");
    EXPECT_EQ(m_Input.text(), "Hölzen u");
    EXPECT_EQ(m_Label.text(), "Hölzen u");
    // Caret and limit count characters and not bytes: the ö takes two bytes in UTF-8 but one step
    // here.
    EXPECT_EQ(m_Input.caret(), 8u);
    EXPECT_TRUE(RunUntil([&] { return !CaretDrawn(); }, 1.5));
    // Waiting for the caret to go and then to come back shows that it blinks, and leaves it drawn
    // for the mesh checks that follow.
    EXPECT_TRUE(RunUntil([&] { return CaretDrawn(); }, 1.5));
    // The caret is a plain bar behind the glyphs, at the end of the text.
    const ElementMesh::Piece& bar = m_Label.mesh().pieces.at(0);
    EXPECT_FALSE(bar.style.texture);
    EXPECT_GT(bar.vertices.at(0).position.x, m_Label.mesh().pieces.at(1).vertices.at(0).position.x);

    // A tap elsewhere takes the focus away, which ends the edit and reports the final text.
    Tap({0, -400});
    EXPECT_FALSE(m_Input.isFocused());
    EXPECT_FALSE(CaretDrawn());
    EXPECT_EQ(ended, "Hölzen u");
}

TEST_F(TextInputTest, EditsAtTheCaretAndReplacesTheSelection)
{
    m_Input.SetText("Sägewerk");
    Tap({0, 400});

    // Home puts the caret at a known place, whatever spot the tap chose.
    Press(Key::Home);
    Press(Key::Right);
    Type("xy");
    EXPECT_EQ(m_Input.text(), "Sxyägewerk");
    // The caret stands after "Sxy". Backspace takes the y before it and Delete the ä behind it,
    // which leaves it at 2.
    Press(Key::Backspace);
    Press(Key::Delete);
    EXPECT_EQ(m_Input.text(), "Sxgewerk");
    EXPECT_EQ(m_Input.caret(), 2u);

    // Shift and the arrows select; typing replaces the selection, Backspace removes it.
    Press(Key::Right, true);
    Press(Key::Right, true);
    // The two steps started at 2 and cover "ge", the part that the next typed character replaces.
    EXPECT_EQ(m_Input.selectionBegin(), 2u);
    EXPECT_EQ(m_Input.selectionEnd(), 4u);
    EXPECT_EQ(m_Label.editMarks().selectionEnd, 4u);
    Type("ö");
    EXPECT_EQ(m_Input.text(), "Sxöwerk");
    Press(Key::End, true);
    Press(Key::Backspace);
    EXPECT_EQ(m_Input.text(), "Sxö");

    // An arrow without Shift ends a selection at its edge.
    Press(Key::Home, true);
    Press(Key::Right);
    // The selection ran from 0 to 3 with the caret at 0. Right goes to the right edge at 3, not
    // one step on from the caret.
    EXPECT_EQ(m_Input.caret(), 3u);
    EXPECT_EQ(m_Input.selectionBegin(), m_Input.selectionEnd());

    // Press handles Shift only, so Control is held by hand around it. Control and A select the
    // whole text, which "neu" then replaces.
    Input::FeedKey(Key::Control, true);
    Press(Key::A);
    Input::FeedKey(Key::Control, false);
    Type("neu");
    EXPECT_EQ(m_Input.text(), "neu");
    EXPECT_EQ(m_Input.caret(), 3u);
}

TEST_F(TextInputTest, CharacterLimitKeepsWhatFitsOfATypedInsertion)
{
    m_Input.SetCharacterLimit(6);
    m_Input.SetText("abcd");
    Tap({0, 400});
    Press(Key::Home);
    Type("12345");
    // Four of six characters are taken, so two of the five typed ones fit. The text already there
    // is not pushed out to make room.
    EXPECT_EQ(m_Input.text(), "12abcd");
    EXPECT_EQ(m_Input.caret(), 2u);
}

TEST_F(TextInputTest, TapPlacesTheCaretAndDragSelects)
{
    m_Label.SetAlignment(TextAnchor::MiddleLeft);
    m_Input.SetText("Timber");
    Tap({0, 400});
    // Left of the text, and far right of it.
    Tap({-295, 400});
    EXPECT_EQ(m_Input.caret(), 0u);
    Tap({290, 400});
    EXPECT_EQ(m_Input.caret(), 6u);

    Drag({-295, 400}, {290, 400});
    EXPECT_EQ(m_Input.selectionBegin(), 0u);
    EXPECT_EQ(m_Input.selectionEnd(), 6u);
}

class ScrollTest : public PointerTest {
protected:
    // Content 1000 high in a view of 400 can scroll by 600. It hangs from the view's top edge by
    // its own top edge, so an anchored y of 0 shows the start and a growing y moves the content
    // up. The mask cuts off what lies outside the view.
    ScrollTest()
    {
        RectTransform& view = MakeImage(m_Canvas.node(), {400, 400}).rectTransform();
        view.node().AddComponent<RectMask>();
        m_Scroll = &view.node().AddComponent<ScrollRect>();
        m_Content = &MakeRect(view.node(), {400, 1000});
        m_Content->SetAnchors({0, 1}, {1, 1});
        m_Content->SetPivot({0, 1});
        // The anchors stretch across the view, so a width delta of 0 means just as wide as the
        // view.
        m_Content->SetSizeDelta({0, 1000});
        m_Content->SetAnchoredPosition({0, 0});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetDirections(false, true);
        RunFrames();
    }

    ScrollRect* m_Scroll;
    RectTransform* m_Content;
};

TEST_F(ScrollTest, NormalizedPositionIsOneAtTheTop)
{
    EXPECT_FLOAT_EQ(m_Scroll->verticalNormalizedPosition(), 1);
    m_Scroll->SetVerticalNormalizedPosition(0);
    // Position 0 is the bottom, reached when the content has moved up by the full 1000 - 400 =
    // 600.
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 600);
    m_Scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(m_Content->anchoredPosition().y, 300);
}

TEST_F(ScrollTest, DragMovesTheContentAndClampedStaysInBounds)
{
    m_Scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Without inertia the content stops with the finger, so the position can be compared with the
    // length of the drag.
    m_Scroll->SetInertia(false);
    Drag({0, -100}, {0, 100});
    EXPECT_NEAR(m_Content->anchoredPosition().y, 200, 1);
    Drag({0, 100}, {0, -300});
    // The drag down by 400 would take the content from 200 to -200; clamping holds it at 0.
    EXPECT_NEAR(m_Content->anchoredPosition().y, 0, 1e-3f);
    // The wheel acts on what is under the pointer, so the pointer is first moved over the view.
    Input::FeedMove(ScreenOf({0, 0}));
    Input::FeedWheel({0, -2});
    RunFrames();
    EXPECT_NEAR(m_Content->anchoredPosition().y, 2 * m_Scroll->scrollSensitivity(), 1e-3f);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndAFlickCoasts)
{
    Drag({0, 100}, {0, -100}, 4, false);
    EXPECT_LT(m_Content->anchoredPosition().y, 0);
    // Pulled 200 past its start, elastic content gives way by less than the finger moved. The
    // finger is still down, so it does not spring back yet.
    EXPECT_GT(m_Content->anchoredPosition().y, -200);
    Input::FeedRelease(ScreenOf({0, -100}));
    RunSeconds(1);
    // Once released, the content returns to its start within a second, to half a unit.
    EXPECT_NEAR(m_Content->anchoredPosition().y, 0, 0.5f);

    Drag({0, -150}, {0, 150}, 3);
    const float released = m_Content->anchoredPosition().y;
    RunFrames(5);
    // The finger is already up, so this further movement comes from inertia.
    EXPECT_GT(m_Content->anchoredPosition().y, released);
    RunSeconds(5);
    // Coasting may not leave the content past its end at 600; after five seconds it lies within
    // half a unit of it or before it.
    EXPECT_LE(m_Content->anchoredPosition().y, 600.5f);
}

} // namespace
} // namespace Engine
