/*
 * Checks the data side of rendering: textures, meshes, materials, sprites and image files, and how
 * quads are gathered into draw batches. Assets stands in for a bundle, and its Reload sends an
 * asset through encoded bytes, so the storage tests compare a true copy with its original.
 * References between assets are stored by name, so whatever an asset refers to must be added to
 * Assets before it is reloaded.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/Sprite.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <fstream>
#include <map>

namespace Engine {
namespace {

// Finds the assets it was given by name, as a bundle does.
class Assets final : public AssetSource {
public:
    Assets() { RegisterEngine(m_Registry); }

    // Keyed by the lower-case name, as Find looks it up. The name must be set before adding, and a
    // second asset of the same name replaces the first.
    void Add(std::shared_ptr<Asset> asset) { m_Assets[Base::ToLower(asset->name())] = std::move(asset); }

    const Registry& registry() const override { return m_Registry; }
    std::shared_ptr<Asset> Find(std::string_view name) override
    {
        const auto found = m_Assets.find(Base::ToLower(name));
        return found == m_Assets.end() ? nullptr : found->second;
    }

    // Stores the asset and reads it back as a new one of the same kind, through its encoded bytes.
    template <class T>
    std::shared_ptr<T> Reload(const T& asset)
    {
        auto copy = std::make_shared<T>();
        // Encoding and decoding, rather than passing the Data on, also tests the stored form
        // itself.
        copy->FromData(Data::Decode(asset.ToData().Encode()), *this);
        return copy;
    }

private:
    Registry m_Registry;
    std::map<std::string, std::shared_ptr<Asset>> m_Assets;
};

std::shared_ptr<Texture> Checkers(int width, int height)
{
    auto texture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        // Squares with an odd x + y are half transparent, so a lost alpha channel shows up too.
        for (int x = 0; x < width; ++x)
            texture->SetPixel(x, y, (x + y) % 2 ? Color32(200, 40, 10, 128) : Color32(0, 90, 255));
    }
    return texture;
}

TEST(TextureTest, KeepsItsPixelsThroughStorageAndResizing)
{
    Assets assets;
    const auto texture = Checkers(3, 2);
    texture->SetWrap(Texture::Wrap::Repeat);
    const auto copy = assets.Reload(*texture);
    EXPECT_EQ(copy->size(), glm::ivec2(3, 2));
    EXPECT_EQ(copy->wrap(), Texture::Wrap::Repeat);
    EXPECT_TRUE(std::ranges::equal(copy->pixels(), texture->pixels()));

    const std::uint32_t before = texture->revision();
    // From 3 x 2 to 2 x 4: the shared 2 x 2 corner keeps its pixels although the rows got shorter,
    // and the new rows are clear. `copy` still holds the old picture to compare with.
    texture->Resize(2, 4);
    EXPECT_NE(texture->revision(), before);
    EXPECT_EQ(texture->GetPixel(1, 1), copy->GetPixel(1, 1));
    EXPECT_EQ(texture->GetPixel(0, 1), copy->GetPixel(0, 1));
    EXPECT_EQ(texture->GetPixel(1, 3), Color32(0, 0, 0, 0));
    EXPECT_THROW(texture->GetPixel(2, 0), std::out_of_range);
    EXPECT_THROW(Texture(0, 4), std::invalid_argument);

    Texture alpha(2, 1, Texture::Format::Alpha8);
    alpha.SetPixel(1, 0, {10, 20, 30, 77});
    // An Alpha8 texture keeps the alpha alone, and its colour reads back as white.
    EXPECT_EQ(alpha.GetPixel(1, 0), Color32(255, 255, 255, 77));
    EXPECT_EQ(assets.Reload(alpha)->GetPixel(1, 0), Color32(255, 255, 255, 77));
}

TEST(TextureTest, RefusesDamagedData)
{
    Assets assets;
    const Data sound = Checkers(2, 2)->ToData();
    // 15 bytes are one short of the 16 that 2 x 2 pixels take. The others are an empty width, an
    // excessive height, an unknown format and a value of the wrong type.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Data>>{
             {"pixels", Bytes(15)}, {"width", 0}, {"height", 9000}, {"format", "Rgb16"}, {"width", "two"}}) {
        // A fresh copy each time, so only one field is wrong in each round.
        Data damaged = sound;
        damaged.Set(key, value);
        Texture texture;
        EXPECT_THROW(texture.FromData(damaged, assets), DataError) << key;
    }
}

TEST(MeshTest, ChecksItsTrianglesAndKeepsThemThroughStorage)
{
    const std::vector<MeshVertex> corners{{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 2}}};
    // An incomplete triangle, an index past the last of three corners, and a position that is not
    // a number are each refused.
    EXPECT_THROW(Mesh(corners, {0, 1}), DataError);
    EXPECT_THROW(Mesh(corners, {0, 1, 3}), DataError);
    EXPECT_THROW(Mesh({{{0, NAN, 0}}}, {0, 0, 0}), DataError);

    Assets assets;
    const Mesh mesh(corners, {0, 1, 2});
    EXPECT_EQ(mesh.bounds(), (Bounds{{0, 0, 0}, {1, 1, 2}}));
    const auto copy = assets.Reload(mesh);
    EXPECT_TRUE(std::ranges::equal(copy->vertices(), mesh.vertices()));
    EXPECT_TRUE(std::ranges::equal(copy->indices(), mesh.indices()));
    EXPECT_EQ(copy->bounds(), mesh.bounds());

    Data damaged = mesh.ToData();
    // Stored data passes the same check: index 7 does not exist among three vertices.
    damaged.Set("indices", Data::FromArray(std::vector<std::uint32_t>{0, 1, 7}));
    EXPECT_THROW(Mesh().FromData(damaged, assets), DataError);
}

TEST(MeshTest, AppendingMovesTurnsAndMirrorsCopies)
{
    const Mesh triangle({{{0, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, -1}}}, {0, 1, 2});
    // The side a triangle faces, worked out from the order of its corners and not from the stored
    // normals.
    const auto front = [](const Mesh& mesh, int triangle) {
        const auto corner = [&](int i) { return mesh.vertices()[mesh.indices()[triangle * 3 + i]].position; };
        return Normalized(glm::cross(corner(1) - corner(0), corner(2) - corner(0)));
    };

    Mesh merged;
    merged.Append(triangle, Compose({5, 0, 0}, AngleAxis(90, Axis::Up), Vec3(2)));
    // A mirror image reverses the order of the corners. Left alone, (0,0,0), (0,1,0), (-1,0,0)
    // would face +z, so Append has to turn the order round in the indices.
    merged.Append(triangle, Compose({0, 0, 0}, NoRotation, {-1, 1, 1}));
    ASSERT_EQ(merged.triangleCount(), 2);
    // The second copy's indices are moved on by the three vertices already there.
    EXPECT_EQ(merged.indices()[3], 3u);

    // Turned by 90 degrees about y, the normal -z becomes -x; the mirrored copy still faces -z.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(merged.vertices()[i].normal, Vec3(-1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(front(merged, 0), Vec3(-1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(front(merged, 1), Vec3(0, 0, -1)), 0, 1e-5f);
    // The vertices keep their order in the mirrored copy; only its indices change.
    EXPECT_NEAR(glm::distance(merged.vertices()[5].position, Vec3(-1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(merged.bounds().min.x, -1, 1e-5f);
    EXPECT_NEAR(merged.bounds().max.x, 5, 1e-5f);

    merged.Clear();
    EXPECT_EQ(merged.triangleCount(), 0);
    EXPECT_EQ(merged.bounds(), Bounds{});
}

TEST(MaterialTest, StoresItsFieldsAndTakesShaderPropertiesByName)
{
    Testing::LogCapture log;
    Assets assets;
    const auto picture = Checkers(2, 2);
    picture->SetName("Bark");
    assets.Add(picture);

    Material material;
    material.blend = Material::Blend::Transparent;
    material.texture = picture;
    material.passes = {{"Outline", Color::FromBytes(255, 200, 0)}};
    // These names set ordinary fields: the texture's scale and offset, the point and normal of the
    // cut, and its switch.
    material.SetVector("_MainTex_ST", {2, 1, 0.5f, 0});
    material.SetVector("_PlanePos", {0, 3, 0, 1});
    material.SetVector("_PlaneNormal", {0, 1, 0, 0});
    material.SetFloat("_OpenCut", 1);
    // Not a property the material knows: it logs the single error expected below and is otherwise
    // ignored.
    material.SetFloat("_Glossiness", 1);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(material.queue(), Material::TransparentQueue);

    const auto copy = assets.Reload(material);
    // The very same object, found again by its name "Bark", not a second copy of the picture.
    EXPECT_EQ(copy->texture, picture);
    EXPECT_EQ(copy->blend, Material::Blend::Transparent);
    EXPECT_EQ(copy->textureTransform, Vec4(2, 1, 0.5f, 0));
    EXPECT_TRUE(copy->isCut);
    EXPECT_EQ(copy->cutPoint, Vec3(0, 3, 0));
    ASSERT_NE(copy->FindPass("Outline"), nullptr);
    EXPECT_EQ(copy->FindPass("Outline")->color, material.passes[0].color);
    EXPECT_EQ(copy->FindPass("Shadow"), nullptr);

    // A queue set by hand wins over the one that follows from the blend mode.
    copy->renderQueue = 2450;
    EXPECT_EQ(copy->queue(), 2450);
    EXPECT_EQ(Material().queue(), Material::OpaqueQueue);
}

TEST(SpriteTest, MapsItsRegionAndIsFoundInItsAtlasIgnoringCase)
{
    Assets assets;
    const auto sheet = std::make_shared<Texture>(200, 100);
    sheet->SetName("Sheet");
    assets.Add(sheet);

    auto coin = std::make_shared<Sprite>();
    coin->SetName("Coin");
    coin->texture = sheet;
    coin->region = {20, 10, 40, 50};
    coin->pixelsPerUnit = 2;
    coin->border = {.left = 4};
    assets.Add(coin);

    // 40 x 50 pixels at 2 pixels per unit.
    EXPECT_EQ(coin->size(), Vec2(20, 25));
    EXPECT_TRUE(coin->isSliced());
    // The region is measured from the texture's top and `UvAt` from the sprite's bottom. The top
    // left corner is (20 / 200, 10 / 100), the bottom right (60 / 200, 60 / 100).
    EXPECT_EQ(coin->UvAt({0, 1}), Vec2(0.1f, 0.1f));
    EXPECT_EQ(coin->UvAt({1, 0}), Vec2(0.3f, 0.6f));
    EXPECT_EQ(Sprite::FromTexture(sheet)->size(), Vec2(200, 100));

    const auto copy = assets.Reload(*coin);
    EXPECT_EQ(copy->texture, sheet);
    EXPECT_EQ(copy->region, coin->region);
    EXPECT_EQ(copy->border, coin->border);

    Atlas atlas;
    atlas.sprites = {coin};
    const auto loaded = assets.Reload(atlas);
    // The atlas gives back the sprite that Assets holds, although "coin" is written differently
    // from its name.
    EXPECT_EQ(loaded->GetSprite("coin"), coin);
    EXPECT_EQ(loaded->GetSprite("Gem"), nullptr);
}

// One quad from `low` to `high`, in a single colour.
std::array<DrawVertex, 4> Quad(Vec2 low, Vec2 high, Color32 color = {})
{
    QuadMesh mesh;
    DrawVertex look;
    look.color = color;
    mesh.Add({}, Rect::FromCorners(low, high), {0, 0}, {1, 1}, look);
    std::array<DrawVertex, 4> quad;
    // The array has room for exactly the four vertices of the one quad added above.
    std::ranges::copy(mesh.vertices(), quad.begin());
    return quad;
}

TEST(DrawListTest, BatchesByStyleWithoutChangingWhatLiesOnTop)
{
    const auto icons = std::make_shared<Texture>();
    const auto font = std::make_shared<Texture>(4, 4, Texture::Format::Alpha8);
    const DrawStyle image{icons};
    const DrawStyle text{font, DrawStyle::Mode::DistanceField};

    DrawList list;
    // Three buttons side by side, each an image with a label on it: two batches.
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i) * 10;
        list.Add(image, Quad({x, 0}, {x + 8, 4}));
        list.Add(text, Quad({x + 1, 1}, {x + 7, 3}));
    }
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].style, image);
    // Three images of four vertices each. A later image may join the first batch because it
    // overlaps no label drawn in between.
    EXPECT_EQ(list.batches()[0].vertices.size(), 12u);

    // An image over the first label must come after it.
    list.Add(image, Quad({2, 2}, {3, 5}));
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[2].style, image);
    // One that overlaps nothing of another style sinks to the first batch of its own.
    list.Add(image, Quad({100, 0}, {101, 1}));
    // 12 + 4: the new quad touches no label, so drawing it earlier changes nothing on screen.
    EXPECT_EQ(list.batches()[0].vertices.size(), 16u);
    EXPECT_EQ(list.bounds(), (Bounds{{0, 0, 0}, {101, 5, 0}}));

    // Clipped away, or not made of quads: dropped.
    Testing::LogCapture log;
    // The quad starts at x = 60, outside a clip that ends at 50. This is normal and logs nothing,
    // unlike the three vertices below, which are the one error.
    list.Add({icons, DrawStyle::Mode::Image, Rect{0, 0, 50, 50}}, Quad({60, 0}, {70, 4}));
    const auto partial = Quad({0, 0}, {1, 1});
    list.Add(image, std::span(partial).first(3));
    EXPECT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(log.errors().size(), 1u);

    list.Clear();
    EXPECT_TRUE(list.empty());
    // Starts over after Clear: neither the old batches nor the old bounds may have any effect.
    list.Add(text, Quad({0, 0}, {1, 1}));
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].style, text);
    EXPECT_EQ(list.batches()[0].vertices.size(), 4u);
    EXPECT_EQ(list.bounds(), (Bounds{{0, 0, 0}, {1, 1, 0}}));
}

TEST(QuadMeshTest, PlacesTintsAndClipsItsQuads)
{
    const auto icons = std::make_shared<Texture>();
    QuadMesh mesh;
    mesh.Add({icons}, Rect{0, 0, 2, 1}, {0, 1}, {1, 0});
    mesh.Add({icons}, Rect{0, 0, 1, 1}, {0, 1}, {1, 0});
    mesh.Add({}, Rect{5, 5, 1, 1}, {0, 0}, {1, 1});
    ASSERT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.vertices()[2].position, Vec3(2, 1, 0));
    // The third vertex is the corner opposite the first, so it takes the second of the two uv
    // values.
    EXPECT_EQ(mesh.vertices()[2].uv, Vec2(1, 0));

    DrawList list;
    // Scaled by 2 and moved by 10, the third quad covers x from 20 to 22. It lies outside the clip
    // and is dropped, together with the batch its other style would need.
    mesh.DrawInto(list, Compose({10, 0, 3}, NoRotation, Vec3(2)), Color{1, 0.5f, 1, 0.5f}, Rect{0, 0, 12, 12});
    ASSERT_EQ(list.batches().size(), 1u);
    const DrawList::Batch& batch = list.batches()[0];
    EXPECT_EQ(batch.vertices.size(), 8u);
    // 2 * 2 + 10 = 14. The quad is not cut at 12, since the clip travels in the batch's style, and
    // the depth of 3 is flattened to 0.
    EXPECT_EQ(batch.vertices[2].position, Vec3(14, 2, 0));
    EXPECT_EQ(batch.vertices[2].color, Color32(255, 128, 255, 128));
    EXPECT_EQ(batch.style.clip, (Rect{0, 0, 12, 12}));
}

TEST(ImageFileTest, SavesAndReadsPngAndReadsSvg)
{
    Testing::LogCapture log;
    Testing::TempFolder folder;
    const auto picture = Checkers(5, 3);
    ASSERT_TRUE(SavePng(*picture, folder.path() / "checkers.png"));
    std::ifstream file(folder.path() / "checkers.png", std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    const auto read = DecodeImage(bytes);
    ASSERT_NE(read, nullptr);
    // Exact equality works because PNG loses nothing, the half transparent pixels included.
    EXPECT_TRUE(std::ranges::equal(read->pixels(), picture->pixels()));

    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                            R"(<rect x="4" y="0" width="4" height="4" fill="#ff0000"/></svg>)";
    const auto drawn = DecodeImage({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->size(), glm::ivec2(8, 4));
    // The red rectangle covers only the right half, so a pixel on the left must stay clear.
    EXPECT_EQ(drawn->GetPixel(6, 2), Color32(255, 0, 0));
    EXPECT_EQ(drawn->GetPixel(1, 2).a, 0);

    EXPECT_EQ(DecodeImage(Bytes{1, 2, 3, 4}), nullptr);
    EXPECT_FALSE(SavePng(*picture, folder.path() / "missing" / "x.png"));
    // One error for the bytes that are no image, one for the folder that does not exist.
    EXPECT_EQ(log.errors().size(), 2u);
}

} // namespace
} // namespace Engine
