/*
 * Keeps the draw list and hit list of each canvas in step with the nodes below it, and places root
 * canvases in front of their cameras. Once a frame the system fits the roots, settles pending
 * layouts and rebuilds dirty canvases; for a camera, it then hands out the lists that camera
 * shows. A rebuild walks the nodes depth first, carries alpha, clip and raycast blocking down, and
 * stops at nested canvases, which build lists of their own. Changes mark a canvas dirty, and
 * reading its lists rebuilds it on demand, so they are current between steps too.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "base/Statics.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Layout.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Fits the root canvases, works out the layouts and rebuilds what changed, once a frame.
class CanvasSystem {
public:
    CanvasSystem()
    {
        Runtime::AddSystem(Phase::Layout, {this, &CanvasSystem::Step});
        Rendering::drawListSources().Add({this, &CanvasSystem::Supply});
    }

    void Add(Canvas& canvas) { m_Canvases.push_back(canvas); }
    void Remove(const Canvas& canvas)
    {
        // Clears out entries of canvases that are gone along with the one asked for.
        std::erase_if(m_Canvases, [&](const Base::Handle<Canvas>& entry) { return !entry || entry.get() == &canvas; });
    }

    // The order matters: fitting sets the size of the roots, layouts work within it, and the
    // rebuild bakes the resulting places into vertices. Rebuilding any earlier would draw the old
    // places.
    void Step()
    {
        std::erase_if(m_Canvases, [](const Base::Handle<Canvas>& entry) { return !entry; });
        // NOLINTNEXTLINE(modernize-loop-convert): by index, as fitting may add canvases
        for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
            if (Canvas* canvas = m_Canvases[i].get(); canvas && canvas->isRootCanvas())
                canvas->FitToCamera();
        }
        LayoutRebuilder::RebuildPending();
        // NOLINTNEXTLINE(modernize-loop-convert): by index, as a rebuild may add canvases
        for (std::size_t i = 0; i < m_Canvases.size(); ++i) {
            if (Canvas* canvas = m_Canvases[i].get())
                canvas->RebuildIfDirty();
        }
    }

    // A canvas on a camera shows only to that camera; one without, to every camera that sees its layer. Lists of one
    // sorting order go out outer canvases first, so that a nested canvas that keeps its parent's order draws on top.
    void Supply(const Camera& camera, std::vector<const DrawList*>& lists)
    {
        // Kept between calls for its storage alone; the plain pointers in it are good for this
        // call.
        m_Shown.clear();
        for (const Base::Handle<Canvas>& entry : m_Canvases) {
            Canvas* canvas = entry.get();
            if (!canvas || !canvas->isActiveAndEnabled() || !camera.Sees(canvas->node().layer()))
                continue;
            // This is the root's camera, so a nested canvas follows its root whatever its own
            // field holds.
            const Camera* own = canvas->camera();
            if (own && own != &camera)
                continue;
            // Counts the live canvases above: 0 for a root, 1 for a canvas directly inside it.
            int nesting = 0;
            for (const Canvas* above = canvas->parentCanvas(); above; above = above->parentCanvas())
                ++nesting;
            m_Shown.emplace_back(nesting, canvas);
        }
        // Stable, so canvases nested equally deep stay in the order in which they were enabled.
        std::ranges::stable_sort(m_Shown, {}, &std::pair<int, Canvas*>::first);
        for (const auto& [nesting, canvas] : m_Shown) {
            // Asking for the list rebuilds a dirty canvas, so the test for emptiness sees its
            // present content.
            const DrawList& list = canvas->drawList();
            if (!list.empty())
                lists.push_back(&list);
        }
    }

    int rebuilds = 0;

private:
    std::vector<Base::Handle<Canvas>> m_Canvases;
    std::vector<std::pair<int, Canvas*>> m_Shown;
};

constinit Base::Static<CanvasSystem> s_System;

// Goes by the component's own switch and not by its node's activity, so a canvas on an inactive
// node still owns what lies below it.
bool IsLiveCanvas(const Canvas* canvas)
{
    return canvas && canvas->enabled();
}

Canvas* CanvasAt(const Node& node)
{
    Canvas* canvas = node.GetComponent<Canvas>();
    return IsLiveCanvas(canvas) ? canvas : nullptr;
}

// Starts at the node itself; callers that want the canvas above one pass the parent. A null node
// gives null.
Canvas* CanvasAtOrAbove(const Node* node)
{
    for (; node; node = node->parent()) {
        if (Canvas* canvas = CanvasAt(*node))
            return canvas;
    }
    return nullptr;
}

struct View {
    Vec3 position;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
    bool orthographic;
    // Half the view's height at distance 1 (perspective) or in all (orthographic).
    float halfHeight;
    float aspect;
};

View ViewOf(const Camera& camera)
{
    const Node& node = camera.node();
    const bool orthographic = camera.projection() == Camera::Projection::Orthographic;
    // A field of view of 60 degrees gives tan(30°), about 0.577, so at distance 10 the view is 2 *
    // 0.577 * 10, about 11.5, high.
    const float halfHeight =
        orthographic ? camera.orthographicSize() : std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    return {node.position(), node.right(), node.up(), node.forward(), orthographic, halfHeight, Screen::aspect()};
}

} // namespace

void Canvas::Describe(Fields<Canvas>& fields)
{
    fields.Add("overrideSorting", &Canvas::m_OverrideSorting)
        .Add("sortingOrder", &Canvas::m_SortingOrder)
        .Add("camera", &Canvas::m_Camera)
        .Add("planeDistance", &Canvas::m_PlaneDistance);
}

void Canvas::ForceUpdateCanvases()
{
    // Steps all canvases, not just one, for code that needs settled places before the frame gets
    // to it.
    s_System->Step();
}

void Canvas::MarkDirtyAround(const Node& node)
{
    if (Canvas* canvas = CanvasAtOrAbove(&node))
        canvas->SetDirty();
}

void Canvas::MarkDirtyAroundAndBelow(const Node& node)
{
    MarkDirtyAround(node);
    // A nested canvas takes alpha, clip and raycast blocking from the nodes above it, so its lists
    // go stale with a change up here.
    for (Canvas* canvas : node.GetComponentsInChildren<Canvas>(Inactive::Include))
        canvas->SetDirty();
}

int Canvas::rebuildCount()
{
    return s_System->rebuilds;
}

Canvas* Canvas::parentCanvas() const
{
    return CanvasAtOrAbove(node().parent());
}

bool Canvas::isRootCanvas() const
{
    return parentCanvas() == nullptr;
}

const Canvas& Canvas::sortingCanvas() const
{
    const Canvas* canvas = this;
    // Climbs to the nearest canvas that overrides sorting, itself included, or else ends at the
    // root.
    while (!canvas->m_OverrideSorting) {
        const Canvas* parent = canvas->parentCanvas();
        if (!parent)
            break;
        canvas = parent;
    }
    return *canvas;
}

void Canvas::SetOverrideSorting(bool override)
{
    m_OverrideSorting = override;
}

void Canvas::SetSortingOrder(int order)
{
    m_SortingOrder = order;
}

Camera* Canvas::camera() const
{
    // Climbs to the root, as the camera set there counts for the whole tree.
    const Canvas* root = this;
    while (const Canvas* parent = root->parentCanvas())
        root = parent;
    return root->m_Camera.get();
}

void Canvas::SetCamera(Camera* camera)
{
    m_Camera = camera;
    // Fits at once, so that place and size are right before the next frame step.
    FitToCamera();
}

void Canvas::SetPlaneDistance(float distance)
{
    m_PlaneDistance = distance;
    FitToCamera();
}

void Canvas::SetScaleFactor(float factor)
{
    // FitToCamera divides by the factor, so 0, a negative, NaN or infinity becomes 1.
    m_ScaleFactor = factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

void Canvas::FitToCamera()
{
    // Looks at the canvas's own camera, as just a root is fitted. A root without one keeps its
    // place and size.
    const Camera* view = m_Camera.get();
    if (!view || !isRootCanvas())
        return;
    const Vec2 screen = Screen::size();
    const CanvasScaler* scaler = node().GetComponent<CanvasScaler>();
    // Must come first, as both the size and the world scale below use the factor.
    SetScaleFactor(scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f);

    RectTransform& rect = node().GetOrAddComponent<RectTransform>();
    // A screen of 1920 by 1080 at a factor of 2 makes a canvas of 960 by 540 units.
    const Vec2 size = screen / m_ScaleFactor;
    // Compared first, here and below, to spare a canvas at rest the setters in every frame.
    if (rect.sizeDelta() != size || rect.pivot() != Vec2(0.5f)) {
        rect.SetPivot(Vec2(0.5f));
        rect.SetSizeDelta(size);
    }

    const View camera = ViewOf(*view);
    // A perspective view grows with distance, an orthographic one does not.
    const float worldHeight = 2 * camera.halfHeight * (camera.orthographic ? 1.0f : m_PlaneDistance);
    // The world size of one canvas unit. A view 10 high on a screen of 1000 pixels makes 0.01 a
    // pixel, and 0.02 a unit at a factor of 2; the canvas, then 500 units high, fills the 10
    // exactly.
    const float unit = worldHeight / screen.y * m_ScaleFactor;
    Node& self = node();
    const Vec3 position = camera.position + camera.forward * m_PlaneDistance;
    const Quat rotation = view->node().rotation();
    if (self.localScale() != Vec3(unit))
        self.SetLocalScale(Vec3(unit));
    if (self.position() != position || self.rotation() != rotation) {
        self.SetPosition(position);
        self.SetRotation(rotation);
    }
}

bool Canvas::ScreenPointToRay(Vec2 screenPoint, Ray& ray) const
{
    const Camera* view = camera();
    if (!view)
        return false;
    const View camera = ViewOf(*view);
    // Maps pixels to -1 to 1 around the middle of the view: 600 on a screen 800 wide gives 600 /
    // 800 * 2 - 1 = 0.5.
    const Vec2 ndc = screenPoint / Screen::size() * 2.0f - Vec2(1);
    const Vec2 extent(camera.halfHeight * camera.aspect, camera.halfHeight);
    // Orthographic rays run side by side, so the point moves the origin. Perspective rays all
    // leave the camera, so it tilts the direction instead.
    if (camera.orthographic) {
        ray.origin = camera.position + camera.right * (ndc.x * extent.x) + camera.up * (ndc.y * extent.y);
        ray.direction = camera.forward;
    } else {
        ray.origin = camera.position;
        ray.direction = Normalized(camera.forward + camera.right * (ndc.x * extent.x) + camera.up * (ndc.y * extent.y));
    }
    return true;
}

std::optional<Vec2> Canvas::WorldToScreenPoint(Vec3 point) const
{
    const Camera* view = camera();
    if (!view)
        return std::nullopt;
    const View camera = ViewOf(*view);
    const Vec3 offset = point - camera.position;
    const float depth = glm::dot(offset, camera.forward);
    const float scale = camera.orthographic ? 1.0f : depth;
    // At or behind a perspective camera the division below would fail or mirror the point to the
    // wrong side.
    if (!camera.orthographic && depth <= 0)
        return std::nullopt;
    const Vec2 ndc(glm::dot(offset, camera.right) / (scale * camera.halfHeight * camera.aspect),
                   glm::dot(offset, camera.up) / (scale * camera.halfHeight));
    // The reverse of ScreenPointToRay: 0.5 on a screen 800 wide gives 1.5 * 0.5 * 800 = 600.
    return (ndc + Vec2(1)) * 0.5f * Screen::size();
}

bool Canvas::ScreenPointToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local)
{
    const Canvas* canvas = CanvasAtOrAbove(&rect.node());
    Ray ray;
    if (!canvas || !canvas->ScreenPointToRay(screenPoint, ray))
        return false;
    const Node& node = rect.node();
    const Vec3 normal = node.forward();
    const float facing = glm::dot(ray.direction, normal);
    // The ray runs almost along the rectangle's plane, so it has no usable crossing and the
    // division would blow up.
    if (std::abs(facing) < 1e-6f)
        return false;
    // The origin's distance to the plane, divided by how directly the ray heads for it: 10 away at
    // a facing of 0.5 makes 20 along the ray. `local` is written only on success.
    const Vec3 hit = ray.At(glm::dot(node.position() - ray.origin, normal) / facing);
    local = Vec2(node.InverseTransformPoint(hit));
    return true;
}

const DrawList& Canvas::drawList()
{
    RebuildIfDirty();
    // The vertices are in the canvas's own space, so moving the canvas or changing its order is
    // taken up here without a rebuild.
    m_List.toWorld = node().worldMatrix();
    m_List.sortingOrder = effectiveSortingOrder();
    // A canvas and those nested in it lie as deep as their root, whatever their elements reach out of its plane, so
    // that they draw in the order they are handed over: outer ones first.
    const Canvas* root = this;
    while (const Canvas* parent = root->parentCanvas())
        root = parent;
    m_List.sortPoint = root->node().position();
    return m_List;
}

std::span<const Canvas::Hittable> Canvas::hittables()
{
    // The span returned points into m_Hittables and is good until the next rebuild.
    RebuildIfDirty();
    return m_Hittables;
}

void Canvas::RebuildIfDirty()
{
    if (!m_Dirty)
        return;
    // Cleared before the rebuild, so that a mark made during it holds for the next one instead of
    // being wiped out.
    m_Dirty = false;
    ++s_System->rebuilds;
    Rebuild();
}

namespace {

// The rectangle of `rect` in the space `toList` leads to, as an axis-aligned box around its corners.
Rect ClipArea(const RectTransform& rect, const Mat4& toList)
{
    const Rect local = rect.rect();
    Vec2 low(INFINITY);
    Vec2 high(-INFINITY);
    // All four corners are needed, as the rectangle may be turned: a square of 2 by 2 turned by 45
    // degrees gives a box about 2.83 wide. The clip is then looser than the mask itself.
    for (const Vec2& corner : {local.min(), local.max(), Vec2(local.x, local.max().y), Vec2(local.max().x, local.y)}) {
        const Vec2 placed(toList * Vec4(corner, 0, 1));
        low = glm::min(low, placed);
        high = glm::max(high, placed);
    }
    return Rect::FromCorners(low, high);
}

// No clip means no limit, so the first mask's area stands alone and later ones cut into it.
std::optional<Rect> Narrowed(const std::optional<Rect>& clip, const Rect& area)
{
    return clip ? clip->Intersection(area) : area;
}

} // namespace

// Gathers on the way up what Walk carries on the way down, as a nested canvas starts its walk at
// its own node. It begins at the parent, so that Walk does not count the canvas's own group and
// mask twice.
Canvas::WalkState Canvas::StateAbove(const Mat4& toCanvas) const
{
    WalkState state;
    bool groupsEnded = false;
    for (const Node* above = node().parent(); above; above = above->parent()) {
        // A nested canvas inside a hidden subtree is hidden with it.
        state.hidden = state.hidden || above->layer() == HiddenUILayer;
        // A group that ignores its parents still counts itself and ends the groups above it. The
        // climb goes on past it, since hidden layers and masks further up still apply.
        const CanvasGroup* group = above->GetComponent<CanvasGroup>();
        if (group && group->enabled() && !groupsEnded) {
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            groupsEnded = group->ignoreParentGroups();
        }
        // A mask above a nested canvas cuts it too, as a scrolled list cuts what its cells hold.
        const RectMask* mask = above->GetComponent<RectMask>();
        const RectTransform* rect = above->GetComponent<RectTransform>();
        if (mask && mask->enabled() && rect)
            state.clip = Narrowed(state.clip, ClipArea(*rect, toCanvas * above->worldMatrix()));
    }
    return state;
}

void Canvas::Rebuild()
{
    // Emptied before the test for activity, so an inactive canvas is left with nothing to draw or
    // hit.
    m_List.Clear();
    m_Hittables.clear();
    Node& self = node();
    if (!self.activeInHierarchy())
        return;
    int depth = 0;
    // Takes places in the world into the canvas's space, which the list and the clips use.
    const Mat4 toCanvas = glm::inverse(self.worldMatrix());
    const WalkState above = StateAbove(toCanvas);
    if (!above.hidden)
        Walk(self, above, toCanvas, depth);
}

// The state is a copy, so what a node changes reaches its children but not its siblings. The depth
// is shared, so it counts on through the whole tree.
void Canvas::Walk(Node& node, WalkState state, const Mat4& toCanvas, int& depth)
{
    // A live nested canvas draws itself, so the walk stops there; a disabled one is walked like a
    // plain node and its content lands in this list. The canvas's own node is let through, or
    // nothing would be drawn.
    if (node.layer() == HiddenUILayer || (&node != &this->node() && CanvasAt(node)))
        return;
    if (const CanvasGroup* group = node.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Two nested groups of 0.5 leave 0.25; if the inner one ignores its parents, 0.5.
        state.alpha = group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
        state.blocksRaycasts =
            group->ignoreParentGroups() ? group->blocksRaycasts() : state.blocksRaycasts && group->blocksRaycasts();
    }
    // Worked out only for a node that has a mask or a graphic.
    std::optional<Mat4> toList;
    const auto placed = [&]() -> const Mat4& {
        if (!toList)
            toList = toCanvas * node.worldMatrix();
        return *toList;
    };
    // Narrowed before the graphics below, so a mask also cuts those on its own node.
    if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->enabled()) {
        if (const RectTransform* rect = node.GetComponent<RectTransform>())
            state.clip = Narrowed(state.clip, ClipArea(*rect, placed()));
    }

    for (Component& component : node.components()) {
        auto* graphic = ComponentCast<Graphic>(&component);
        if (!graphic || !graphic->isActiveAndEnabled())
            continue;
        // Rises in drawing order: a node before its children and earlier siblings before later
        // ones. Graphics that are not drawn take a number too.
        graphic->m_Depth = depth++;
        graphic->m_DrawnBy = this;
        // Comes before the tests for drawing and alpha, so a graphic that shows nothing can still
        // be hit.
        if (graphic->raycastTarget() && state.blocksRaycasts)
            m_Hittables.push_back({graphic, state.clip});
        if (!graphic->isDrawn() || state.alpha <= 0)
            continue;
        const Mat4& toPlace = placed();
        // An alpha of 1 leaves every vertex's alpha as it is.
        const bool faded = state.alpha != 1;
        for (const ElementMesh::Piece& piece : graphic->mesh().pieces) {
            // The graphic's mesh stays in its own space; placed and faded copies go into storage
            // shared by all pieces.
            m_Scratch.resize(piece.vertices.size());
            for (std::size_t i = 0; i < piece.vertices.size(); ++i) {
                DrawVertex vertex = piece.vertices[i];
                vertex.position = Vec3(toPlace * Vec4(vertex.position, 1));
                if (faded) {
                    // An alpha of 200 under groups of 0.5 becomes 100, and the outline fades with
                    // the fill.
                    vertex.color.a = static_cast<std::uint8_t>(std::lround(vertex.color.a * state.alpha));
                    vertex.outlineColor.a = static_cast<std::uint8_t>(std::lround(vertex.outlineColor.a * state.alpha));
                }
                m_Scratch[i] = vertex;
            }
            DrawStyle style = piece.style;
            // Replaces whatever clip the piece's own style came with.
            style.clip = state.clip;
            m_List.Add(style, m_Scratch);
        }
    }
    for (Node& child : node.children()) {
        if (child.activeSelf())
            Walk(child, state, toCanvas, depth);
    }
}

void Canvas::OnEnable()
{
    s_System->Add(*this);
    m_Dirty = true;
    // The parent has to drop what it drew of this subtree, which now belongs here.
    if (Canvas* parent = parentCanvas())
        parent->SetDirty();
}

void Canvas::OnDisable()
{
    if (CanvasSystem* system = s_System.peek())
        system->Remove(*this);
    // With this canvas off, the parent's walk no longer stops here, so its list has to be made
    // again.
    if (Canvas* parent = parentCanvas())
        parent->SetDirty();
}

void Canvas::OnParentChanged()
{
    // New nodes above bring other groups, masks and hidden layers; the new parent canvas must
    // leave this subtree out of its own list.
    m_Dirty = true;
    if (Canvas* parent = parentCanvas())
        parent->SetDirty();
}

// CanvasScaler

void CanvasScaler::Describe(Fields<CanvasScaler>& fields)
{
    fields.Add("referenceResolution", &CanvasScaler::m_ReferenceResolution)
        .Add("mode", &CanvasScaler::m_Mode)
        .Add("match", &CanvasScaler::m_Match);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution)
{
    // At least 1 each way, as ScaleFor divides by it.
    m_ReferenceResolution = glm::max(resolution, Vec2(1));
    // Called for what it does, which is to fit the canvas again with the new setting.
    OnEnable();
}

void CanvasScaler::SetMode(Mode mode)
{
    m_Mode = mode;
    OnEnable();
}

void CanvasScaler::SetMatch(float match)
{
    m_Match = Clamp01(match);
    OnEnable();
}

float CanvasScaler::ScaleFor(Vec2 screen) const
{
    // A screen of 1920 by 1080 against a reference of 960 by 1080 gives 2 and 1. Expand takes 1,
    // Shrink takes 2, and an even match gives 2 to the power of 0.5, about 1.41.
    const Vec2 ratio = screen / glm::max(m_ReferenceResolution, Vec2(1));
    switch (m_Mode) {
    // The smaller ratio makes a canvas at least as large as the reference both ways; the larger,
    // one at most as large.
    case Mode::Expand: return std::min(ratio.x, ratio.y);
    case Mode::Shrink: return std::max(ratio.x, ratio.y);
    case Mode::MatchWidthOrHeight: break;
    }
    // Blending in log space treats halving and doubling alike.
    return std::exp2(Lerp(std::log2(ratio.x), std::log2(ratio.y), m_Match));
}

void CanvasScaler::OnEnable()
{
    if (Canvas* canvas = node().GetComponent<Canvas>())
        canvas->FitToCamera();
}

// CanvasGroup

void CanvasGroup::Describe(Fields<CanvasGroup>& fields)
{
    fields.Add("alpha", &CanvasGroup::m_Alpha)
        .Add("interactable", &CanvasGroup::m_Interactable)
        .Add("blocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha)
{
    alpha = Clamp01(alpha);
    // Setting the same alpha again costs no rebuild.
    if (alpha == m_Alpha)
        return;
    m_Alpha = alpha;
    Canvas::MarkDirtyAroundAndBelow(node());
}

void CanvasGroup::SetBlocksRaycasts(bool blocks)
{
    // What can be hit is settled in the rebuild, so this needs one although nothing looks
    // different.
    m_BlocksRaycasts = blocks;
    Canvas::MarkDirtyAroundAndBelow(node());
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    m_IgnoreParentGroups = ignore;
    Canvas::MarkDirtyAroundAndBelow(node());
}

// Climbs the nodes at each call instead of reading something the rebuild stored. Without any
// enabled group on the way, the answer is yes.
bool CanvasGroup::AllowsInteraction(const Node& node)
{
    for (const Node* above = &node; above; above = above->parent()) {
        const CanvasGroup* group = above->GetComponent<CanvasGroup>();
        if (!group || !group->enabled())
            continue;
        // Tested before ignoring the parents, so a group that ignores them can still forbid
        // interaction itself.
        if (!group->m_Interactable)
            return false;
        if (group->m_IgnoreParentGroups)
            return true;
    }
    return true;
}

// RectMask

void RectMask::Describe(Fields<RectMask>&) {}

} // namespace Engine
