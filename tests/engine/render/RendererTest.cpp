#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/RenderTest.h"
#include "engine/render/Rendering.h"
#include "engine/render/SceneLists.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/support/RenderScene.h"

#include <random>

namespace Testing {
namespace {

using namespace Engine;

const Color Red = Color::FromBytes(220, 40, 40);
const Color Blue = Color::FromBytes(40, 60, 220);
const Color Sky = Color::FromBytes(20, 20, 20);

bool IsNear(Color actual, Color expected, float tolerance = 0.06f)
{
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Which of red, green and blue is strongest.
int Hue(Color color)
{
    return color.r >= color.g && color.r >= color.b ? 0 : color.g >= color.b ? 1 : 2;
}

class RendererTest : public RenderTest {
protected:
    // Looks straight down from 20 m, showing 10 m from the top of the screen to the bottom: a world point (x, y, z)
    // lands on the pixel (160 + 18 x, 90 - 18 z), counted from the top left.
    Camera& AddTopCamera(int depth = 0)
    {
        Node& node = Node::Create("top");
        node.SetPosition({0, 20, 0});
        node.SetEulerAngles({90, 0, 0});
        Camera& camera = node.AddComponent<Camera>();
        camera.SetOrthographic(5);
        camera.SetClipRange(1, 50);
        camera.SetBackground(Sky);
        camera.SetDepth(depth);
        return camera;
    }
    // Unlit, so that colours come out as they are.
    static MeshRenderer& AddFlat(const std::shared_ptr<const Mesh>& mesh, Vec3 position, Node* parent = nullptr)
    {
        MeshRenderer& renderer = AddModel(mesh, position, parent);
        renderer.material()->lit = false;
        return renderer;
    }
    static Color At(const Texture& picture, Vec2 world)
    {
        return MeanAround(picture, 160 + 18 * world.x, 90 - 18 * world.y, 1);
    }
};

TEST_F(RendererTest, CamerasConvertBetweenWorldViewportAndScreenAsTheyDraw)
{
    Camera& camera = AddYardCamera({1, 0, 1}, 20);
    const Vec3 point{2.5f, 0.5f, -1};
    const Vec3 viewport = camera.WorldToViewportPoint(point);
    EXPECT_TRUE(Testing::IsNear(camera.ViewportToWorldPoint(viewport), point));
    const Vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * Vec4(point, 1);
    EXPECT_NEAR(viewport.x, clip.x / clip.w * 0.5f + 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.y, clip.y / clip.w * 0.5f + 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.z, glm::dot(point - camera.node().position(), camera.node().forward()), 1e-4f);

    const Vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_TRUE(Testing::IsNear(camera.ScreenToWorldPoint(screen), point));
    const Ray ray = camera.ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    EXPECT_NEAR(glm::length(glm::cross(point - ray.origin, ray.direction)), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(ray.origin - camera.node().position(), camera.node().forward()), camera.nearClip(), 1e-4f);

    // A small box lands where the camera says.
    AddFlat(BoxMesh(Vec3(0.4f), Red), point - Vec3(0, 0.2f, 0));
    const Texture picture = Shoot();
    EXPECT_TRUE(
        IsNear(MeanAround(picture, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1), Red));

    Camera& top = AddTopCamera();
    EXPECT_TRUE(Testing::IsNear(top.WorldToViewportPoint({0, 0, 5}), {0.5f, 1, 20}));
    const Ray down = top.ViewportPointToRay({0, 0});
    EXPECT_TRUE(Testing::IsNear(down.direction, {0, -1, 0}));
    EXPECT_TRUE(Testing::IsNear(down.origin, {-5 * Screen::aspect(), 19, -5}));
}

TEST_F(RendererTest, LayerMasksAndDepthsDecideWhatEachCameraDraws)
{
    AddFlat(BoxMesh(Vec3(2), Red), {-3, 0, 0});
    MeshRenderer& blue = AddFlat(BoxMesh(Vec3(2), Blue), {3, 0, 0});
    blue.node().SetLayer(5);
    Camera& below = AddTopCamera(0);
    below.SetCullingMask(AllLayers & ~MaskOf(5));
    Camera& above = AddTopCamera(1);
    above.SetCullingMask(MaskOf(5));
    above.SetClear(Camera::Clear::Nothing);

    Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Red));
    EXPECT_TRUE(IsNear(At(picture, {3, 0}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {0, 3}), Sky));

    // The upper camera now clears what the lower one drew.
    above.SetClear(Camera::Clear::Background);
    above.SetBackground(Color::White);
    picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Color::White));
    EXPECT_TRUE(IsNear(At(picture, {3, 0}), Blue));

    // What the lower camera drew nearer does not hide the upper one's; where no camera clears, the picture starts
    // out transparent.
    above.SetClear(Camera::Clear::Nothing);
    blue.node().SetPosition({-3, -4, 0});
    below.SetClear(Camera::Clear::Nothing);
    picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Blue));
    EXPECT_EQ(At(picture, {0, 3}).a, 0);
}

TEST_F(RendererTest, AThousandCopiesTakeAHandfulOfDrawCallsAndCullingDropsTheUnseen)
{
    const auto crate = BoxMesh(Vec3(0.2f), Red);
    for (int i = 0; i < 1000; ++i) {
        const int row = i / 40;
        MeshRenderer& copy = AddModel(crate, {(i % 40) * 0.4f - 8, 0, row * 0.4f - 5});
        // Own colours do not split the call (copies with a cut plane draw with programs of their own).
        if (i % 3 == 0)
            copy.material()->color = Blue;
    }
    Camera& camera = AddTopCamera();
    Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().triangles, 12000);

    camera.SetOrthographic(2);
    Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_LT(renderer().stats().triangles, 12000 / 3);

    camera.node().SetPosition({100, 20, 0});
    Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    EXPECT_EQ(renderer().stats().triangles, 0);
}

TEST_F(RendererTest, HiddenSidesAreNeitherDrawnNorCountedAndADisabledRendererForgetsThem)
{
    // A cylinder of eight sides, 1 high: 16 triangles round it and 8 in each lid.
    const auto drum = CylinderMesh(0.5f, 1, Red, 8);
    EXPECT_EQ(drum->WithoutSides(BoxSide(1, true))->triangleCount(), 24) << "only the top lid lies on the top";
    EXPECT_EQ(drum->WithoutSides(BoxSide(1, true) | BoxSide(1, false))->triangleCount(), 16);
    EXPECT_EQ(drum->WithoutSides(BoxSide(0, true))->triangleCount(), 32) << "no face lies flat on a round side";
    EXPECT_EQ(drum->WithoutSides(BoxSide(1, true)), drum->WithoutSides(BoxSide(1, true))) << "made once";

    const auto crate = BoxMesh(Vec3(1), Red);
    MeshRenderer& open = AddFlat(crate, {-2, 0, 0});
    MeshRenderer& gone = AddFlat(crate, {2, 0, 0});
    AddTopCamera();
    open.SetHiddenSides(BoxSide(1, true));
    gone.SetHiddenSides(AllBoxSides);
    const Texture& picture = Shoot();
    EXPECT_EQ(renderer().stats().triangles, 10);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    // From above, an open box shows its inside, whose faces look away from the camera.
    EXPECT_TRUE(IsNear(At(picture, {-2, 0}), Sky));
    EXPECT_TRUE(IsNear(At(picture, {2, 0}), Sky));

    gone.node().SetActive(false);
    gone.node().SetActive(true);
    EXPECT_EQ(gone.hiddenSides(), 0);
    EXPECT_TRUE(IsNear(At(Shoot(), {2, 0}), Red));
    EXPECT_EQ(renderer().stats().triangles, 22);
}

// How many pixels of a picture show that colour.
int CountPixels(const Texture& picture, Color color)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += IsNear(picture.GetPixel(x, y).ToColor(), color) ? 1 : 0;
    }
    return count;
}

TEST_F(RendererTest, ACameraLeavesOutTheSidesThatFaceAwayFromItsEyeOnlyWhereAsked)
{
    // Looking down from the south-west at two crates: from there a crate shows its top, west and south faces.
    const auto crate = BoxMesh(Vec3(1), Red);
    MeshRenderer& trimmed = AddFlat(crate, {0, 0, 0});
    MeshRenderer& whole = AddFlat(crate, {0, 0, 3});
    trimmed.SetTrimsFacesAway(true);
    Node& eye = Node::Create("eye");
    eye.SetPosition({-12, 16, -14});
    eye.LookAt(Vec3(0, 0, 1.5f));
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetPerspective(40);
    camera.SetClipRange(1, 60);
    camera.SetBackground(Sky);
    const Texture before = Shoot();
    EXPECT_EQ(renderer().stats().triangles, 6 + 12);
    EXPECT_EQ(renderer().stats().drawCalls, 2) << "the trimmed crate is drawn apart";
    const int red = CountPixels(before, Red);
    EXPECT_GT(red, 100);

    // The same picture as of two whole crates.
    trimmed.SetTrimsFacesAway(false);
    const Texture after = Shoot();
    EXPECT_EQ(renderer().stats().triangles, 24);
    EXPECT_EQ(CountPixels(after, Red), red);

    // A side seen at a grazing angle is kept. The crate stands on its origin, a metre high.
    trimmed.SetTrimsFacesAway(true);
    EXPECT_EQ(trimmed.MeshSeenFrom({0, 3, -0.1f})->triangleCount(), 10) << "from close above, only the bottom";
    EXPECT_EQ(trimmed.MeshSeenFrom({0, -8, 0})->triangleCount(), 10) << "from below, only the top";
    EXPECT_EQ(trimmed.MeshSeenFrom({3, 0.5f, 0})->triangleCount(), 10) << "level with it, only the far side";
    EXPECT_EQ(whole.MeshSeenFrom({-12, 16, -14})->triangleCount(), 12);

    // A camera without an eye point, and a renderer switched off and on, draw it whole.
    camera.SetOrthographic(5);
    Shoot();
    EXPECT_EQ(renderer().stats().triangles, 24);
    trimmed.node().SetActive(false);
    trimmed.node().SetActive(true);
    EXPECT_FALSE(trimmed.trimsFacesAway());
}

// How many pixels of two pictures of the same size differ.
int DifferingPixels(const Texture& a, const Texture& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += IsNear(a.GetPixel(x, y).ToColor(), b.GetPixel(x, y).ToColor(), 0.01f) ? 0 : 1;
    }
    return count;
}

TEST_F(RendererTest, GoodsTurnedScaledAndMirroredLookTheSameWithTheSidesThatFaceAwayLeftOut)
{
    // A crate, a three-sided log and a flat eight-sided coin, in one turned, stretched and at times mirrored group,
    // seen from near and far, through narrow and wide lenses.
    Node& group = Node::Create("group");
    std::vector<MeshRenderer*> goods{
        &AddFlat(BoxMesh(Vec3(1, 0.3f, 0.6f), Red), {-1.2f, 0, 0}, &group),
        &AddFlat(CylinderMesh(0.4f, 1, Color::FromBytes(40, 200, 40), 3), {0, 0, 0}, &group),
        &AddFlat(CylinderMesh(0.4f, 0.2f, Blue, 8), {1.2f, 0, 0}, &group)};
    Node& eye = Node::Create("eye");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetClipRange(0.05f, 100);
    camera.SetBackground(Sky);
    std::mt19937 random(7);
    const auto between = [&random](float low, float high) {
        return low + (high - low) * static_cast<float>(random()) / static_cast<float>(std::mt19937::max());
    };
    int leftOut = 0;
    for (int view = 0; view < 60; ++view) {
        group.SetEulerAngles({between(-180, 180), between(-180, 180), between(-180, 180)});
        group.SetLocalScale({(view % 3 == 0 ? -1 : 1) * between(0.3f, 1.7f), between(0.3f, 1.7f), between(0.3f, 1.7f)});
        const Vec3 away(between(-1, 1), between(-1, 1), between(-1, 1));
        eye.SetPosition(glm::normalize(away) * between(1.5f, 30));
        eye.LookAt(Vec3(between(-0.5f, 0.5f), between(-0.5f, 0.5f), between(-0.5f, 0.5f)));
        camera.SetPerspective(between(20, 120));
        for (MeshRenderer* good : goods)
            good->SetTrimsFacesAway(false);
        const Texture whole = Shoot();
        const int wholeTriangles = renderer().stats().triangles;
        for (MeshRenderer* good : goods)
            good->SetTrimsFacesAway(true);
        const Texture trimmed = Shoot();
        leftOut += wholeTriangles - renderer().stats().triangles;
        EXPECT_EQ(DifferingPixels(whole, trimmed), 0) << "view " << view << " from (" << eye.position().x << ", "
                                                      << eye.position().y << ", " << eye.position().z << ")";
    }
    EXPECT_GT(leftOut, 60 * 6) << "most views leave out several sides";
}

// Hands out memory from the end of its buffer towards the start, so that what is made later lies lower in memory.
struct DownwardArena {
    alignas(std::max_align_t) std::array<std::byte, 1 << 16> buffer;
    std::size_t top = buffer.size();
};

template <class T>
struct Downward {
    using value_type = T;

    explicit Downward(DownwardArena& arena) : arena(&arena) {}
    template <class U>
    Downward(const Downward<U>& other) : arena(other.arena)
    {}

    T* allocate(std::size_t count)
    {
        arena->top = (arena->top - count * sizeof(T)) & ~(alignof(std::max_align_t) - 1);
        return reinterpret_cast<T*>(arena->buffer.data() + arena->top);
    }
    void deallocate(T*, std::size_t) {}
    template <class U>
    bool operator==(const Downward<U>& other) const
    {
        return arena == other.arena;
    }

    DownwardArena* arena;
};

TEST_F(RendererTest, WhereSurfacesMeetTheMeshMadeFirstShowsWhereverItLiesInMemory)
{
    // Outlives the meshes, which the scene lets go of after the test.
    static DownwardArena arena;
    arena.top = arena.buffer.size();
    const auto first = std::allocate_shared<Mesh>(Downward<Mesh>(arena), *BoxMesh(Vec3(2), Red));
    const auto second = std::allocate_shared<Mesh>(Downward<Mesh>(arena), *BoxMesh(Vec3(2), Blue));
    ASSERT_LT(second.get(), first.get());
    AddFlat(first, {0, 0, 0});
    AddFlat(second, {0, 0, 0});
    AddTopCamera();
    EXPECT_TRUE(IsNear(At(Shoot(), {0, 0}), Red));
}

TEST_F(RendererTest, StaticSceneryIsMergedAndAMovedPieceLeavesIt)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under ctest the leak checker's own tracer crashes as this program ends (the test itself passes), though not when
    // the program is run by hand; until that is understood the test runs in the optimised build only.
    GTEST_SKIP() << "the leak checker's tracer crashes at the end of this run under ctest";
#endif
    Node& scenery = Node::Create("scenery");
    scenery.AddComponent<StaticScenery>();
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 40; ++i) {
        const int row = i / 8;
        pieces.push_back(
            &AddFlat(BoxMesh(Vec3(0.3f), i % 2 ? Red : Blue), {(i % 8) + 0.5f, 0, row * 0.8f + 0.5f}, &scenery));
    }
    AddTopCamera();
    Texture picture = Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().triangles, 40 * 12);
    EXPECT_TRUE(IsNear(At(picture, {0.5f, 0.5f}), Blue, 0.1f));
    EXPECT_TRUE(IsNear(At(picture, {1.5f, 0.5f}), Red, 0.1f));

    pieces[0]->node().SetPosition({-4, 0, -4});
    pieces[1]->node().SetActive(false);
    picture = Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, 2);
    EXPECT_EQ(renderer().stats().triangles, 39 * 12);
    EXPECT_FALSE(pieces[0]->isMerged());
    EXPECT_TRUE(IsNear(At(picture, {-4, -4}), Blue, 0.1f));
    EXPECT_TRUE(IsNear(At(picture, {0.5f, 0.5f}), Sky));
    EXPECT_TRUE(IsNear(At(picture, {1.5f, 0.5f}), Sky));
}

TEST_F(RendererTest, MirroredCopiesAndCutPlanesAndTextureOffsetsArePerInstance)
{
    const auto block = BoxMesh({2, 1, 2}, Color::White);
    // Lit, a mirrored copy that showed its inner faces would be dark.
    MeshRenderer& mirrored = AddModel(block, {-4, 0, 0});
    mirrored.node().SetLocalScale({-1, 1, 1});
    mirrored.material()->color = Red;
    AddModel(block, {-4, 0, 3}).material()->color = Red;
    MeshRenderer& cut = AddFlat(block, {0, 0, 0});
    cut.material()->color = Red;
    cut.material()->SetVector("_PlanePos", {0, 0.5f, 0, 0});
    cut.material()->SetVector("_PlaneNormal", {0, 1, 0, 0});
    cut.material()->SetFloat("_OpenCut", 1);
    // A copy of the same mesh without a cut plane is drawn whole beside it.
    AddFlat(block, {0, 0, 3}).material()->color = Red;

    // Two texels, red and blue, sampled at the middle of the red one unless offset.
    auto halves = std::make_shared<Texture>(2, 1);
    halves->SetPixel(0, 0, Color32(Red));
    halves->SetPixel(1, 0, Color32(Blue));
    std::vector<MeshVertex> vertices(block->vertices().begin(), block->vertices().end());
    for (MeshVertex& vertex : vertices)
        vertex.uv = {0.25f, 0.5f};
    const auto sampled = std::make_shared<Mesh>(
        std::move(vertices), std::vector<std::uint32_t>(block->indices().begin(), block->indices().end()));
    for (const float x : {3.0f, 6.0f}) {
        MeshRenderer& textured = AddFlat(sampled, {x, 0, 0});
        textured.material()->texture = halves;
        if (x > 4)
            textured.material()->SetVector("_MainTex_ST", {1, 1, 0.5f, 0});
    }
    AddTopCamera();
    Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-4, 0}), At(picture, {-4, 3}), 0.02f));
    EXPECT_EQ(Hue(At(picture, {-4, 0})), 0);
    EXPECT_TRUE(IsNear(At(picture, {0, 0}), Sky));
    EXPECT_TRUE(IsNear(At(picture, {0, 3}), Red));
    EXPECT_TRUE(IsNear(At(picture, {3, 0}), Red));
    EXPECT_TRUE(IsNear(At(picture, {6, 0}), Blue));

    // A texture that changes after it was drawn is sent again.
    halves->SetPixel(0, 0, Color32(Color::White));
    picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {3, 0}), Color::White));
}

TEST_F(RendererTest, BlendedThingsShowWhatLiesBehindAndCapturesKeepTransparency)
{
    AddFlat(BoxMesh({4, 1, 4}, Red), {-3, 0, 0});
    MeshRenderer& glass = AddFlat(BoxMesh({3, 1, 3}, Color::White), {-3, 1.5f, 0});
    glass.material()->blend = Material::Blend::Transparent;
    glass.material()->color = Color{0, 0, 1, 0.5f};
    AddTopCamera().SetBackground(Color::Clear);

    const Texture picture = Shoot();
    const Color mixed = At(picture, {-3, 0});
    EXPECT_TRUE(IsNear(mixed, Color{Red.r * 0.5f, Red.g * 0.5f, Red.b * 0.5f + 0.5f}, 0.05f));
    EXPECT_EQ(picture.GetPixel(300, 10).a, 0);
    EXPECT_EQ(MeanAround(picture, 160 + 18 * -3, 90).a, 1);

    // Panes are drawn from far to near, whatever the order they came in.
    for (const float height : {5.0f, 3.0f}) {
        MeshRenderer& pane = AddFlat(BoxMesh({2, 0.1f, 2}, Color::White), {4, height, 0});
        pane.material()->blend = Material::Blend::Transparent;
        pane.material()->color = height > 4 ? Color{1, 0, 0, 0.5f} : Color{0, 0, 1, 0.5f};
    }
    // Over the transparent background: red over blue, three quarters opaque.
    const Color seen = At(Shoot(), {4, 0});
    EXPECT_TRUE(IsNear(seen, Color{2 / 3.0f, 0, 1 / 3.0f}, 0.03f));
    EXPECT_NEAR(seen.a, 0.75f, 0.01f);
}

// The window ignores what alpha the drawing leaves: a solid thing of a translucent colour (drawn without blending, as
// the yard's pads are) shows its colour as it stands over the opaque background, and so does the picture.
TEST_F(RendererTest, APictureIsOpaqueAsTheWindowShowsItAndOnlyACutOutKeepsCoverage)
{
    MeshRenderer& pad = AddFlat(BoxMesh({4, 0.1f, 4}, Color::White), {-3, 0, 0});
    pad.material()->color = Color{0.4f, 0.2f, 0.1f, 0.45f};
    MeshRenderer& glass = AddFlat(BoxMesh({3, 1, 3}, Color::White), {4, 1, 0});
    glass.material()->blend = Material::Blend::Transparent;
    glass.material()->color = Color{0, 0, 1, 0.5f};
    AddTopCamera();
    RunFrames();

    const Texture picture = renderer().Capture();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.GetPixel(x, y).a, 255) << x << ", " << y;
    }
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Color{0.4f, 0.2f, 0.1f}, 0.02f));
    EXPECT_TRUE(IsNear(At(picture, {4, 0}), Color{Sky.r * 0.5f, Sky.g * 0.5f, Sky.b * 0.5f + 0.5f}, 0.03f));
    EXPECT_TRUE(IsNear(At(picture, {0, 3}), Sky, 0.01f));

    // The cut-out reads the same framebuffer as coverage, so the pad comes out see-through and paler.
    const Texture cutOut = renderer().CaptureCutOut();
    EXPECT_LT(cutOut.GetPixel(160 + 18 * -3, 90).a, 200);
}

TEST_F(RendererTest, DrawListsFromSourcesAreSortedClippedAndCounted)
{
    Camera& ui = AddTopCamera();
    ui.SetBackground(Color::White);
    const auto quad = [](Rect area, Color color, std::optional<Rect> clip = {}) {
        QuadMesh mesh;
        DrawVertex look;
        look.color = color;
        mesh.Add({nullptr, DrawStyle::Mode::Image, clip}, area, {0, 0}, {1, 1}, look);
        return mesh;
    };
    // In the camera's own plane: lists lie in x and y, so turn them flat under the camera.
    DrawList lower;
    DrawList upper;
    for (DrawList* list : {&lower, &upper})
        list->toWorld = Compose({0, 10, 0}, FromEuler({90, 0, 0}), Vec3(1));
    quad({-4, -1, 4, 2}, Red).DrawInto(lower);
    quad({-2, -1, 4, 2}, Blue).DrawInto(upper);
    quad({3, -1, 4, 2}, Blue, Rect{3, -1, 1, 2}).DrawInto(upper);
    upper.sortingOrder = 1;

    const auto offer = [&](const Camera& camera, std::vector<const DrawList*>& lists) {
        if (&camera == &ui)
            lists.insert(lists.end(), {&upper, &lower});
    };
    Rendering::drawListSources().Add(Base::Delegate<void(const Camera&, std::vector<const DrawList*>&)>(offer));
    Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Red));
    EXPECT_TRUE(IsNear(At(picture, {-1, 0}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {1, 0}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {3.5f, 0}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {5, 0}), Color::White));
    // The clipped quad has a style of its own.
    EXPECT_EQ(renderer().stats().drawCalls, 3);

    upper.sortingOrder = -1;
    picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-1, 0}), Red));
}

TEST_F(RendererTest, DistanceFieldsFillAndOutlineAndGlowAdds)
{
    AddTopCamera().SetBackground(Color::Black);
    // Four texels of a field that rises from the left.
    auto field = std::make_shared<Texture>(4, 1, Texture::Format::Alpha8);
    const std::uint8_t rising[] = {0, 100, 200, 255};
    for (int x = 0; x < 4; ++x)
        field->SetPixel(x, 0, {255, 255, 255, rising[x]});

    DrawList list;
    list.toWorld = Compose({0, 10, 0}, FromEuler({90, 0, 0}), Vec3(1));
    QuadMesh text;
    DrawVertex look;
    look.color = Red;
    look.outlineColor = Blue;
    look.edge = 0.6f;
    look.outlineEdge = 0.3f;
    text.Add({field, DrawStyle::Mode::DistanceField}, Rect{-8, 0, 16, 2}, {0, 0.5f}, {1, 0.5f}, look);
    look.color = Color{0.5f, 0.5f, 0.5f};
    text.Add({nullptr, DrawStyle::Mode::Glow}, Rect{-8, -3, 16, 2}, {0, 0}, {1, 1}, look);
    look.color = Color{0.2f, 0.2f, 0.2f};
    text.Add({nullptr, DrawStyle::Mode::Glow}, Rect{0, -3, 8, 2}, {0, 0}, {1, 1}, look);
    text.DrawInto(list);
    const auto offer = [&list](const Camera&, std::vector<const DrawList*>& lists) { lists.push_back(&list); };
    Rendering::drawListSources().Add(Base::Delegate<void(const Camera&, std::vector<const DrawList*>&)>(offer));

    const Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-7, 1}), Color::Black));
    EXPECT_TRUE(IsNear(At(picture, {-2, 1}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {3, 1}), Red));
    EXPECT_TRUE(IsNear(At(picture, {7, 1}), Red));
    EXPECT_TRUE(IsNear(At(picture, {-4, -2}), Color{0.5f, 0.5f, 0.5f}, 0.02f));
    EXPECT_TRUE(IsNear(At(picture, {4, -2}), Color{0.7f, 0.7f, 0.7f}, 0.02f));
}

TEST_F(RendererTest, TheHookAfterTheSolidPassDrawsNamedPassesWhereTheyAreHidden)
{
    AddFlat(BoxMesh({6, 1, 6}, Color::White), {0, 3, 0});
    MeshRenderer& hidden = AddFlat(BoxMesh(Vec3(1), Red), {-1, 0, 0});
    hidden.material()->passes = {{"BackProjection", Blue}};
    AddFlat(BoxMesh(Vec3(1), Red), {1.5f, 0, 0});
    AddTopCamera();

    Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-1, 0}), Color::White));

    int calls = 0;
    const auto hook = [&calls](RenderContext& context) {
        ++calls;
        context.DrawPass("BackProjection");
        context.DrawPass("Nothing");
    };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(hook));
    picture = Shoot();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(IsNear(At(picture, {-1, 0}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {1.5f, 0}), Color::White));
    EXPECT_TRUE(IsNear(At(picture, {-2.5f, 0}), Color::White));

    // Copies of one marked mesh, as the goods of a carried load, share a call of the pass as they share a solid one.
    const int drawCalls = renderer().stats().drawCalls;
    const auto crate = BoxMesh(Vec3(0.5f), Red);
    for (int i = 0; i < 5; ++i)
        AddFlat(crate, {i * 0.8f - 1.6f, 0, 2}).material()->passes = {{"BackProjection", Blue}};
    picture = Shoot();
    EXPECT_EQ(renderer().stats().drawCalls, drawCalls + 2);
    EXPECT_TRUE(IsNear(At(picture, {1.6f, 2}), Blue));
}

// A figure made of several marked parts: one part in front of another is no hiding, and parts that overlap behind a
// roof show one flat shape, not a darker seam where two are blended.
TEST_F(RendererTest, NamedPassesShowNeitherThroughTheirOwnPartsNorTwiceWhereTheyOverlap)
{
    const Color halfBlue{0, 0, 1, 0.5f};
    const auto addMarked = [&](Vec3 size, Vec3 at) {
        MeshRenderer& part = AddFlat(BoxMesh(size, Red), at);
        part.material()->passes = {{"BackProjection", halfBlue}};
    };
    // In the open: a head over a body, seen from above.
    addMarked({2, 1, 2}, {-3, 0, 0});
    addMarked(Vec3(1), {-3, 1.5f, 0});
    // Under the roof: two parts whose outlines overlap between x = 2.5 and 2.75.
    AddFlat(BoxMesh({4, 1, 4}, Color::White), {3, 4, 0});
    addMarked(Vec3(1), {2.25f, 0, 0});
    addMarked(Vec3(1), {3, 1.5f, 0});
    AddTopCamera();
    const auto hook = [](RenderContext& context) { context.DrawPass("BackProjection"); };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(hook));

    const Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Red));
    EXPECT_TRUE(IsNear(At(picture, {-3.8f, 0}), Red));
    const Color once = At(picture, {2, 0});
    EXPECT_TRUE(IsNear(once, Color{0.5f, 0.5f, 1}));
    EXPECT_TRUE(IsNear(At(picture, {2.62f, 0}), once, 0.02f));
    EXPECT_TRUE(IsNear(At(picture, {3.25f, 0}), once, 0.02f));
}

// A camera drawn over another starts from a clean stencil: what the one below saw of a figure is no mark for the next.
TEST_F(RendererTest, NamedPassesOfACameraOverAnotherAreNotHeldBackByTheOneBelow)
{
    MeshRenderer& figure = AddFlat(BoxMesh(Vec3(1), Red), {0, 0, 0});
    figure.material()->passes = {{"BackProjection", Blue}};
    MeshRenderer& roof = AddFlat(BoxMesh({3, 1, 3}, Color::White), {0, 3, 0});
    roof.node().SetLayer(5);
    AddTopCamera(0).SetCullingMask(AllLayers & ~MaskOf(5));
    AddTopCamera(1).SetClear(Camera::Clear::Nothing);
    const auto hook = [](RenderContext& context) { context.DrawPass("BackProjection"); };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(hook));

    EXPECT_TRUE(IsNear(At(Shoot(), {0, 0}), Blue));
}

// A plate a hand's breadth over a marked box, like the slab a figure's feet stand in, does not count as hiding it; one
// a metre over it does. Seen from straight above and from an eye point.
TEST_F(RendererTest, WhatLiesJustInFrontOfANamedPassDoesNotCountAsHidingIt)
{
    for (const float x : {-2.0f, 2.0f}) {
        MeshRenderer& part = AddFlat(BoxMesh(Vec3(1), Red), {x, 0, 0});
        part.material()->passes = {{"BackProjection", Blue}};
    }
    // The boxes stand on their origins: the parts reach up to 1.
    AddFlat(BoxMesh({2, 0.1f, 2}, Color::White), {-2, 1.1f, 0});
    AddFlat(BoxMesh({2, 0.1f, 2}, Color::White), {2, 2, 0});
    const auto hook = [](RenderContext& context) { context.DrawPass("BackProjection"); };
    Rendering::afterOpaque().Add(Base::Delegate<void(RenderContext&)>(hook));

    for (const bool fromEye : {false, true}) {
        SCOPED_TRACE(fromEye ? "perspective" : "orthographic");
        Camera& camera = fromEye ? AddYardCamera() : AddTopCamera();
        const Texture picture = Shoot();
        const auto at = [&](Vec3 world) {
            const Vec3 screen = camera.WorldToScreenPoint(world);
            return MeanAround(picture, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1);
        };
        // Where the middle of each box top lands.
        EXPECT_TRUE(IsNear(at({-2, 1, 0}), Color::White));
        EXPECT_TRUE(IsNear(at({2, 1, 0}), Blue));
        camera.node().Destroy();
    }
}

TEST_F(RendererTest, SpritesAndParticlesAreDrawnInTheWorld)
{
    auto red = std::make_shared<Texture>(4, 4);
    for (int i = 0; i < 16; ++i)
        red->SetPixel(i % 4, i / 4, Color32(Red));
    Node& flag = Node::Create("flag");
    flag.SetEulerAngles({90, 0, 0});
    flag.SetPosition({-3, 0, 0});
    SpriteRenderer& sprite = flag.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::FromTexture(red));
    sprite.SetSize({2, 2});

    Node& fountain = Node::Create("fountain");
    fountain.SetPosition({3, 0, 0});
    ParticleEmitter& emitter = fountain.AddComponent<ParticleEmitter>();
    emitter.burst = 30;
    emitter.speed = {0, 0};
    emitter.size = {1.5f, 1.5f};
    emitter.lifetime = {1, 1};
    emitter.colors = {Blue};
    emitter.fade = 0;
    AddTopCamera();

    Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-3, 0}), Red));
    EXPECT_TRUE(IsNear(At(picture, {3, 0}), Sky));
    EXPECT_EQ(emitter.particleCount(), 0);

    emitter.Play();
    EXPECT_TRUE(emitter.isEmitting());
    picture = Shoot();
    EXPECT_EQ(emitter.particleCount(), 30);
    EXPECT_EQ(Hue(At(picture, {3, 0})), 2);

    RunSeconds(1.2);
    Shoot();
    EXPECT_EQ(emitter.particleCount(), 0);
    EXPECT_FALSE(emitter.isEmitting());

    // A loop runs until stopped, and its particles then live out their lives.
    emitter.loop = true;
    emitter.burst = 0;
    emitter.rate = 20;
    emitter.Play();
    RunSeconds(0.5);
    Shoot();
    EXPECT_NEAR(emitter.particleCount(), 10, 2);
    emitter.Stop();
    EXPECT_FALSE(emitter.isEmitting());
    RunSeconds(0.5);
    Shoot();
    EXPECT_GT(emitter.particleCount(), 0);
    RunSeconds(0.6);
    Shoot();
    EXPECT_EQ(emitter.particleCount(), 0);
}

TEST_F(RendererTest, AnEmitterWithAHugeRateFillsUpWithoutSpinning)
{
    ParticleEmitter& emitter = Node::Create("geyser").AddComponent<ParticleEmitter>();
    emitter.loop = true;
    emitter.rate = 1e12f;
    emitter.lifetime = {100, 100};
    emitter.Play();
    AddTopCamera();
    RunSeconds(0.1);
    Shoot();
    EXPECT_EQ(emitter.particleCount(), static_cast<int>(ParticleEmitter::MaxParticles));
}

TEST_F(RendererTest, SlicedSpritesKeepTheirCornersTheRightWayUp)
{
    // Three by three texels: red, blue, green and white corners around black.
    auto frame = std::make_shared<Texture>(3, 3);
    for (int i = 0; i < 9; ++i)
        frame->SetPixel(i % 3, i / 3, Color32(Color::Black));
    frame->SetPixel(0, 0, Color32(Red));
    frame->SetPixel(2, 0, Color32(Blue));
    frame->SetPixel(0, 2, Color32(Color::FromBytes(40, 200, 40)));
    frame->SetPixel(2, 2, Color32(Color::White));
    auto sprite = Sprite::FromTexture(frame);
    // 300 canvas units a side, which are 3 m, with borders of 1 m.
    sprite->pixelsPerUnit = 0.01f;
    sprite->border = {100, 100, 100, 100};

    Node& node = Node::Create("frame");
    node.SetEulerAngles({90, 0, 0});
    SpriteRenderer& renderer = node.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSize({6, 2});
    AddTopCamera();

    // Near the outer corners, where filtering does not yet reach the next texel.
    const Texture picture = Shoot();
    EXPECT_TRUE(IsNear(At(picture, {-2.75f, 0.75f}), Red));
    EXPECT_TRUE(IsNear(At(picture, {2.75f, 0.75f}), Blue));
    EXPECT_TRUE(IsNear(At(picture, {-2.75f, -0.75f}), Color::FromBytes(40, 200, 40)));
    EXPECT_TRUE(IsNear(At(picture, {2.75f, -0.75f}), Color::White));
    EXPECT_TRUE(IsNear(At(picture, {0, 0}), Color::Black, 0.1f));
    EXPECT_TRUE(IsNear(At(picture, {0, 1.5f}), Sky));
}

TEST_F(RendererTest, TheSunLightsTopsShadesSidesAndCastsCoolShadows)
{
    BuildToyYard();
    const Camera& camera = AddYardCamera();
    const Texture picture = Shoot();
    Keep("yard");
    const auto at = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        return MeanAround(picture, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1);
    };
    const Color top = at({-2.5f, 2, 0});
    const Color side = at({-2.5f, 1, -1});
    EXPECT_GT(Brightness(top), Brightness(side) + 0.05f);
    EXPECT_EQ(Hue(top), 0);
    EXPECT_EQ(Hue(side), 0);

    const Color sunlit = at({-2.5f, 0, -3});
    const Color shaded = at({-1.2f, 0, 0.5f});
    EXPECT_LT(Brightness(shaded), Brightness(sunlit) - 0.1f);
    EXPECT_GT(shaded.b / shaded.g, sunlit.b / sunlit.g);
    EXPECT_GT(renderer().stats().shadowDrawCalls, 0);

    // An unchanged map is kept; a moving caster draws it again.
    const Texture again = Shoot();
    EXPECT_EQ(renderer().stats().shadowDrawCalls, 0);
    EXPECT_TRUE(std::ranges::equal(again.pixels(), picture.pixels()));
    SceneLists::Get().meshes.all().back()->node().SetPosition({-4.5f, 0, 2.9f});
    Shoot();
    EXPECT_GT(renderer().stats().shadowDrawCalls, 0);

    // Without a shadow map the ground is lit all over.
    Light& light = Node::Create("sun").AddComponent<Light>();
    light.node().SetForward(Lighting().direction);
    light.SetCastsShadows(false);
    const Texture unshadowed = Shoot();
    const Vec3 screen = camera.WorldToScreenPoint({-1.2f, 0, 0.5f});
    EXPECT_GT(
        Brightness(MeanAround(unshadowed, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1)),
        Brightness(shaded) + 0.1f);
    EXPECT_EQ(renderer().stats().shadowDrawCalls, 0);
}

// Faces are lit at their corners, and so is the rim light, which follows the eye across a face, but for the faces of
// wide meshes, which may stretch far outside the view: ground far larger than the view, a small one-sided tile on it
// and a small double-sided one all come out in the colour of the same spot.
TEST_F(RendererTest, AFaceIsLitTheSameWhateverItsSizeAndWhicheverSidesItHas)
{
    const Color ground = Color::FromBytes(122, 196, 84);
    AddModel(PlaneMesh({400, 400}, ground), {0, 0, 0});
    AddModel(PlaneMesh({2, 2}, ground), {-3, 0.01f, 0});
    AddModel(PlaneMesh({2, 2}, ground), {3, 0.01f, 0}).material()->doubleSided = true;
    const Camera& camera = AddYardCamera();
    const Texture picture = Shoot();
    const auto at = [&](Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        return MeanAround(picture, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1);
    };
    for (const float x : {-3.0f, 3.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(IsNear(at({x, 0, 0}), at({x, 0, 2}), 0.01f));
    }
}

// Small meshes take one tap of the shadow map, with a program of their own: a small tile of the ground's colour comes
// out as the ground beside it does, in the sun and in a box's shadow.
TEST_F(RendererTest, SmallMeshesAreLitAndShadowedAsTheGroundAroundThem)
{
    BuildToyYard();
    const Camera& camera = AddYardCamera();
    const auto at = [&](const Texture& picture, Vec3 world) {
        const Vec3 screen = camera.WorldToScreenPoint(world);
        return MeanAround(picture, static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y), 1);
    };
    const std::array<Vec3, 2> spots{Vec3(-2.5f, 0, -3), Vec3(-1.2f, 0, 0.5f)};
    const Texture bare = Shoot();
    for (const Vec3& spot : spots)
        AddModel(PlaneMesh({0.6f, 0.6f}, Color::FromBytes(122, 196, 84)), spot + Vec3(0, 0.02f, 0));
    const Texture tiled = Shoot();
    EXPECT_LT(Brightness(at(bare, spots[1])), Brightness(at(bare, spots[0])) - 0.1f);
    for (const Vec3& spot : spots) {
        SCOPED_TRACE(spot.x);
        EXPECT_TRUE(IsNear(at(tiled, spot), at(bare, spot), 0.02f));
    }
}

TEST_F(RendererTest, ShadowsComeFromTheSidesThatFaceAwayFromTheSun)
{
    AddModel(BoxMesh({40, 0.2f, 20}, Color::FromBytes(200, 200, 200)), {0, -0.2f, 0});
    Light& light = Node::Create("sun").AddComponent<Light>();
    light.node().SetForward(Normalized(Vec3(1, -1, 0)));
    // Each hovers 2 m up, so its shadow falls 2 m to the right of it: a closed slab, a one-sided sheet facing the sun
    // and a double-sided one.
    AddModel(BoxMesh({2, 0.1f, 2}, Red), {-6, 2, 0});
    AddModel(PlaneMesh({2, 2}, Red), {-1, 2, 0});
    AddModel(PlaneMesh({2, 2}, Red), {4, 2, 0}).material()->doubleSided = true;
    AddTopCamera();

    const Texture picture = Shoot();
    const float open = Brightness(At(picture, {0, -3.5f}));
    EXPECT_LT(Brightness(At(picture, {-4, 0})), open - 0.1f);
    EXPECT_NEAR(Brightness(At(picture, {1, 0})), open, 0.02f);
    EXPECT_LT(Brightness(At(picture, {6, 0})), open - 0.1f);
}

TEST_F(RendererTest, SceneryOutsideTheViewStillCastsItsShadowIntoIt)
{
    AddModel(BoxMesh({40, 0.2f, 20}, Color::FromBytes(200, 200, 200)), {0, -0.1f, 0});
    Light& light = Node::Create("sun").AddComponent<Light>();
    light.node().SetForward(Normalized(Vec3(1, -1, 0)));
    // A tall wall left of the view: the sun throws its shadow about 6 m to the right, into the picture.
    Node& scenery = Node::Create("scenery");
    scenery.AddComponent<StaticScenery>();
    AddModel(BoxMesh({1, 6, 20}, Red), {-10, 3, 0}, &scenery);
    AddTopCamera();

    const Texture picture = Shoot();
    EXPECT_LT(Brightness(At(picture, {-7, 0})), Brightness(At(picture, {5, 0})) - 0.1f);

    // One right of the view throws its shadow away from it: it is left out of the map, which is not drawn again.
    AddModel(BoxMesh({1, 6, 20}, Blue), {10, 3, 0});
    Shoot();
    EXPECT_EQ(renderer().stats().shadowDrawCalls, 0);
    // Once it is moved to the left of the view, its shadow falls into it.
    SceneLists::Get().meshes.all().back()->node().SetPosition({-11, 3, 0});
    Shoot();
    EXPECT_GT(renderer().stats().shadowDrawCalls, 0);
}

} // namespace
} // namespace Testing
