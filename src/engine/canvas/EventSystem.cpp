/*
 * Turns the frame's touch events and wheel movement into handler calls on canvas nodes. A press
 * picks the targets for up, click and drag by climbing from the top-most hit; later events of that
 * finger go to these targets, wherever the pointer has moved since. Hits come from registered
 * raycasters, which test the graphics of their canvases, and are sorted here so that the front one
 * comes first. Enabling a raycaster registers it and starts the dispatcher, which then runs in the
 * input phase.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>
#include <map>

#include "base/Statics.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

struct PointerState {
    PointerEvent event;
    // The node that took the down event. It is emptied when the up event goes out, so one press
    // sends at most one up.
    Base::Handle<Node> downTarget;
    // Stays set when a drag takes over; eligibleForClick is what then holds the click back.
    Base::Handle<Node> clickTarget;
    bool isDown = false;
};

class Dispatcher {
public:
    Dispatcher() { Runtime::AddSystem(Phase::Input, {this, &Dispatcher::Step}); }

    void Step()
    {
        if (!enabled)
            return;
        for (const TouchEvent& touch : Input::touchEvents())
            Handle(touch);
        if (const glm::vec2 wheel = Input::wheelDelta(); wheel != glm::vec2(0))
            Scroll(Input::pointerPosition(), wheel);
    }

    Base::Handle<Node> selected;
    float dragThreshold = 10;
    bool enabled = true;
    std::vector<RaycastHit> hits;

private:
    // Skips hits whose node is gone by now. `world` is written only when a node is returned.
    Node* TopHit(Vec2 position, Vec3* world = nullptr)
    {
        EventSystem::RaycastAll(position, hits);
        for (const RaycastHit& hit : hits) {
            if (Node* node = hit.node.get()) {
                if (world)
                    *world = hit.worldPosition;
                return node;
            }
        }
        return nullptr;
    }

    void Handle(const TouchEvent& touch)
    {
        // The first event of a finger creates its state. A map keeps this reference valid when
        // other fingers are added.
        PointerState& state = m_Pointers[touch.finger];
        PointerEvent& event = state.event;
        // Must come before the position is overwritten: from (100, 50) to (104, 50) gives (4, 0).
        // A press starts from a fresh state afterwards, so its delta is 0.
        event.delta = touch.position - event.position;
        event.position = touch.position;
        switch (touch.kind) {
        case TouchEvent::Kind::Press: Press(state, touch); break;
        case TouchEvent::Kind::Move:
            // A mouse moving with no button down updates its position and nothing more.
            if (state.isDown)
                Move(state);
            break;
        case TouchEvent::Kind::Release:
        case TouchEvent::Kind::Cancel:
            // A cancelled touch still gets its up and end of drag, so controls return to rest, but
            // no click.
            if (state.isDown)
                Release(state, touch.kind == TouchEvent::Kind::Release);
            break;
        }
    }

    void Press(PointerState& state, const TouchEvent& touch)
    {
        state = PointerState{};
        PointerEvent& event = state.event;
        event.finger = touch.finger;
        event.position = event.pressPosition = touch.position;
        Node* hit = TopHit(touch.position, &event.worldPosition);
        event.pressedHit = hit;
        event.eligibleForClick = true;
        state.isDown = true;
        // Selection moves before the down handler runs. A press on empty space, or where no select
        // handler lies at or above the hit, passes null and so clears the selection; that is how
        // an open Dropdown hides.
        EventSystem::SetSelected(EventSystem::FindHandler<ISelectHandler>(hit));
        // Runs before useDragThreshold is read below, so that a handler can clear it in
        // OnPointerDown.
        state.downTarget = EventSystem::Execute<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& handler) { handler.OnPointerDown(event); });
        state.clickTarget = EventSystem::FindHandler<IPointerClickHandler>(hit);
        event.pointerPress = state.clickTarget ? state.clickTarget : state.downTarget;
        event.pointerDrag = EventSystem::FindHandler<IDragHandler>(hit);
        // Without the threshold, OnBeginDrag comes during the press itself and the first move
        // already brings OnDrag.
        if (event.pointerDrag && !event.useDragThreshold)
            BeginDrag(state);
    }

    void BeginDrag(PointerState& state)
    {
        PointerEvent& event = state.event;
        event.isDragging = true;
        EventSystem::Execute<IBeginDragHandler>(event.pointerDrag.get(),
                                                [&](IBeginDragHandler& handler) { handler.OnBeginDrag(event); });
        // A drag taken by another handler ends the press: no click comes.
        if (event.pointerDrag != state.clickTarget && state.clickTarget) {
            // Take a button inside a scrolling list: once the list takes the drag, the button gets
            // its up now, not at release, and loses its pressed look. When the same node handles
            // both drag and click, as a TextInput does, this is passed over and the click can
            // still come.
            SendUp(state);
            event.eligibleForClick = false;
        }
    }

    void Move(PointerState& state)
    {
        PointerEvent& event = state.event;
        if (!event.pointerDrag)
            return;
        // Measured straight from the press position, not along the path. With a threshold of 10, a
        // press at (100, 100) moved to (106, 108) is exactly 10 away and begins the drag; the same
        // move then sends OnDrag too.
        if (!event.isDragging && glm::distance(event.position, event.pressPosition) >= dragThreshold)
            BeginDrag(state);
        if (event.isDragging)
            EventSystem::Execute<IDragHandler>(event.pointerDrag.get(),
                                               [&](IDragHandler& handler) { handler.OnDrag(event); });
    }

    void SendUp(PointerState& state)
    {
        if (Node* target = state.downTarget.get()) {
            // Emptied before the call, so that nothing the handler sets off can send this up a
            // second time.
            state.downTarget.Reset();
            EventSystem::Execute<IPointerUpHandler>(
                target, [&](IPointerUpHandler& handler) { handler.OnPointerUp(state.event); });
        }
    }

    // The order is up, click, end of drag. Targets are cleared last because the handlers still
    // read them from the event.
    void Release(PointerState& state, bool released)
    {
        PointerEvent& event = state.event;
        state.isDown = false;
        SendUp(state);
        if (released && event.eligibleForClick && state.clickTarget) {
            // Hits are taken afresh at the release point. Sliding off a button and releasing there
            // gives no click, while releasing over another child of the same button does.
            Node* over = TopHit(event.position);
            if (EventSystem::FindHandler<IPointerClickHandler>(over) == state.clickTarget.get())
                EventSystem::Execute<IPointerClickHandler>(
                    state.clickTarget.get(), [&](IPointerClickHandler& handler) { handler.OnPointerClick(event); });
        }
        if (event.isDragging) {
            event.isDragging = false;
            EventSystem::Execute<IEndDragHandler>(event.pointerDrag.get(),
                                                  [&](IEndDragHandler& handler) { handler.OnEndDrag(event); });
        }
        event.pointerPress.Reset();
        event.pointerDrag.Reset();
    }

    // Uses an event of its own, so the wheel leaves a press or drag in progress untouched.
    void Scroll(Vec2 position, Vec2 notches)
    {
        PointerEvent event;
        event.position = position;
        event.scrollDelta = notches;
        EventSystem::Execute<IScrollHandler>(TopHit(position),
                                             [&](IScrollHandler& handler) { handler.OnScroll(event); });
    }

    std::map<int, PointerState> m_Pointers;
};

constinit Base::Static<Dispatcher> s_Dispatcher;

struct Raycasters {
    std::vector<Base::Handle<GraphicRaycaster>> all;
};

constinit Base::Static<Raycasters> s_Raycasters;

// 0 for a root canvas, 1 for a canvas directly inside it, and so on.
int NestingOf(const Canvas& canvas)
{
    int nesting = 0;
    for (const Canvas* above = canvas.parentCanvas(); above; above = above->parentCanvas())
        ++nesting;
    return nesting;
}

// Meets the pointer's ray with the plane of each graphic in turn, so graphics that are turned or
// moved in depth are hit where they appear.
void RaycastCanvas(Canvas& canvas, Vec2 screenPoint, std::vector<RaycastHit>& hits)
{
    Ray ray;
    if (!canvas.ScreenPointToRay(screenPoint, ray))
        return;
    const Node& canvasNode = canvas.node();
    const int order = canvas.effectiveSortingOrder();
    const int nesting = NestingOf(canvas);
    for (const Canvas::Hittable& hittable : canvas.hittables()) {
        Graphic* graphic = hittable.graphic.get();
        if (!graphic)
            continue;
        const Node& node = graphic->node();
        // A cell parked at scale 0 covers nothing.
        const Vec3 scale = node.worldScale();
        if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f)
            continue;
        const Vec3 normal = node.forward();
        // Near 0 the ray runs along the plane and the division below would blow up. The sign is
        // not tested, so a graphic is hit from behind too.
        const float facing = glm::dot(ray.direction, normal);
        if (std::abs(facing) < 1e-6f)
            continue;
        // With the origin at z -5, a ray along +z and a graphic at z 0 facing +z, this is 5 / 1 =
        // 5. A negative distance lies behind the origin.
        const float distance = glm::dot(node.position() - ray.origin, normal) / facing;
        if (distance < 0)
            continue;
        const Vec3 world = ray.At(distance);
        const Vec2 local(node.InverseTransformPoint(world));
        if (!graphic->rectTransform().rect().Contains(local) || !graphic->HitsLocalPoint(local))
            continue;
        // The clip area is in the canvas's space, not the graphic's, hence the second conversion
        // of the same world point.
        if (hittable.clip && !hittable.clip->Contains(Vec2(canvasNode.InverseTransformPoint(world))))
            continue;
        hits.push_back({*graphic, graphic->node(), world, order, nesting, graphic->depth()});
    }
}

} // namespace

namespace EventSystem {

bool Detail::IsLiveHandler(const Component& component)
{
    return component.isActiveAndEnabled();
}

void Start()
{
    s_Dispatcher.get();
}

void RaycastAll(Vec2 screenPoint, std::vector<RaycastHit>& hits)
{
    hits.clear();
    std::vector<Base::Handle<GraphicRaycaster>>& all = s_Raycasters->all;
    // Disabling a raycaster does not take it off the list; dead ones are dropped here and disabled
    // ones passed over below.
    std::erase_if(all, [](const Base::Handle<GraphicRaycaster>& raycaster) { return !raycaster; });
    // Looping over a copy keeps the iteration valid should a raycaster register meanwhile.
    const std::vector<Base::Handle<GraphicRaycaster>> raycasters = all;
    for (const Base::Handle<GraphicRaycaster>& raycaster : raycasters) {
        if (raycaster && raycaster->isActiveAndEnabled())
            raycaster->Raycast(screenPoint, hits);
    }
    // At equal sorting order, a hit at nesting 1 and depth 2 comes before one at nesting 0 and
    // depth 9. Full ties keep the order in which they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        if (a.nesting != b.nesting)
            return a.nesting > b.nesting;
        return a.depth > b.depth;
    });
}

// True for a graphic without handlers as well.
bool IsPointerOverUI(Vec2 screenPoint)
{
    std::vector<RaycastHit> hits;
    RaycastAll(screenPoint, hits);
    return !hits.empty();
}

Node* selected()
{
    return s_Dispatcher->selected.get();
}

void SetSelected(Node* node)
{
    Dispatcher& dispatcher = *s_Dispatcher;
    Node* previous = dispatcher.selected.get();
    if (previous == node)
        return;
    // Stored before OnDeselect, so a handler that asks for the selection sees the new one.
    dispatcher.selected = node;
    if (previous)
        Execute<ISelectHandler>(previous, [](ISelectHandler& handler) { handler.OnDeselect(); });
    // OnDeselect may itself have selected another node; then this one is no longer selected and
    // must not be told that it is.
    if (node && dispatcher.selected.get() == node)
        Execute<ISelectHandler>(node, [](ISelectHandler& handler) { handler.OnSelect(); });
}

float dragThreshold()
{
    return s_Dispatcher->dragThreshold;
}

void SetDragThreshold(float pixels)
{
    // At 0 the first move begins a drag.
    s_Dispatcher->dragThreshold = std::max(pixels, 0.0f);
}

bool isEnabled()
{
    return s_Dispatcher->enabled;
}

void SetEnabled(bool enabled)
{
    s_Dispatcher->enabled = enabled;
}

} // namespace EventSystem

void GraphicRaycaster::OnEnable()
{
    EventSystem::Start();
    std::vector<Base::Handle<GraphicRaycaster>>& all = s_Raycasters->all;
    // Enabling again finds the old entry; a second one would report its hits twice.
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.emplace_back(this);
}

void GraphicRaycaster::Raycast(Vec2 screenPoint, std::vector<RaycastHit>& hits) const
{
    Canvas* own = node().GetComponent<Canvas>();
    if (!own || !own->enabled())
        return;
    RaycastCanvas(*own, screenPoint, hits);
    // Nested canvases without a raycaster of their own are hit through this one.
    for (Canvas* nested : node().GetComponentsInChildren<Canvas>()) {
        if (nested == own || !nested->enabled())
            continue;
        // Climbs to the nearest node with a raycaster, which alone answers for the nested canvas.
        // If A holds canvas B, B holds C with its own raycaster and C holds D, then A tests B, and
        // C tests itself and D.
        const Node* owner = &nested->node();
        while (owner && !owner->GetComponent<GraphicRaycaster>())
            owner = owner->parent();
        if (owner == &node())
            RaycastCanvas(*nested, screenPoint, hits);
    }
}

} // namespace Engine
