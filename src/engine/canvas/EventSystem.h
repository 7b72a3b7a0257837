#pragma once

#include <vector>

#include "base/Handle.h"
#include "base/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace Engine {

class Canvas;
class Graphic;
class Node;

// What one finger, or the mouse, is doing on the canvases. Positions are screen pixels from the lower left corner.
struct PointerEvent {
    int finger = 0;
    Vec2 position{0};
    Vec2 pressPosition{0};
    // Since the last event of this pointer.
    Vec2 delta{0};
    // Wheel notches; y is positive away from the user.
    Vec2 scrollDelta{0};
    // The graphic under the pointer when it went down, and the point of the world it hit there.
    Base::Handle<Node> pressedHit;
    Vec3 worldPosition{0};
    // Where the press, the click and the drag go.
    Base::Handle<Node> pointerPress;
    Base::Handle<Node> pointerDrag;
    bool isDragging = false;
    bool eligibleForClick = false;
    // A down handler that clears this gets its drag from the first move on, as a joystick wants.
    bool useDragThreshold = true;
};

// Components that take pointer events declare one of these. An event goes to the nearest node at or above the hit
// that has a handler for it, enabled and active; every handler on that node gets it.
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEvent& event) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEvent& event) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Down and up on the same handler, without a drag taken elsewhere in between.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEvent& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEvent& event) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEvent& event) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEvent& event) = 0;

protected:
    ~IEndDragHandler() = default;
};

class IScrollHandler {
public:
    virtual void OnScroll(PointerEvent& event) = 0;

protected:
    ~IScrollHandler() = default;
};

// Told when the event system's selection moves to or from its node.
class ISelectHandler {
public:
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;

protected:
    ~ISelectHandler() = default;
};

struct RaycastHit {
    Base::Handle<Graphic> graphic;
    Base::Handle<Node> node;
    Vec3 worldPosition{0};
    int sortingOrder = 0;
    // How many canvases lie above the graphic's own, and its place in that canvas's painting order.
    int nesting = 0;
    int depth = 0;
};

// Finds what the pointer hits on one canvas. Switch it off and the canvas lets every touch through.
class GraphicRaycaster final : public Component {
public:
    // Appends the hits of this canvas at that screen point, in no order.
    void Raycast(Vec2 screenPoint, std::vector<RaycastHit>& hits) const;

private:
    void OnEnable() override;
};

// Sends pointer events to the canvases, once a frame after the input. Main thread only.
namespace EventSystem {

// Every enabled raycaster's hits, the top-most first: the highest sorting order, then the last drawn.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastHit>& hits);
// Whether that point is over something a raycaster hits.
bool IsPointerOverUI(Vec2 screenPoint);

// The node that handles events of that kind at or above `start`, or null.
template <class Handler>
Node* FindHandler(Node* start);
// Sends an event to the handlers of the nearest node at or above `start` that has any. Returns that node.
template <class Handler, class Call>
Node* Execute(Node* start, Call&& call);

// The selected control, such as a text input that has the focus.
Node* selected();
void SetSelected(Node* node);

// Pixels a pointer must move before a drag begins.
float dragThreshold();
void SetDragThreshold(float pixels);

// Whether it handles input at all.
bool isEnabled();
void SetEnabled(bool enabled);

// Makes sure events are sent; canvases call this.
void Start();

namespace Detail {
bool IsLiveHandler(const Component& component);
}

template <class Handler>
Node* FindHandler(Node* start)
{
    for (Node* node = start; node; node = node->parent()) {
        for (Component& component : node->components()) {
            if (ComponentCast<Handler>(&component) && Detail::IsLiveHandler(component))
                return node;
        }
    }
    return nullptr;
}

template <class Handler, class Call>
Node* Execute(Node* start, Call&& call)
{
    Node* target = FindHandler<Handler>(start);
    if (!target)
        return nullptr;
    std::vector<Handler*> handlers;
    for (Component& component : target->components()) {
        if (auto* handler = ComponentCast<Handler>(&component); handler && Detail::IsLiveHandler(component))
            handlers.push_back(handler);
    }
    for (Handler* handler : handlers) {
        const Base::Handle<Component> alive(dynamic_cast<Component*>(handler));
        if (alive)
            Base::Guard("EventSystem", [&] { call(*handler); });
    }
    return target;
}

} // namespace EventSystem

} // namespace Engine
