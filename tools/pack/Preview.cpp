/*
 * Draws packed content with the engine itself and captures the result. Preview writes one PNG of a
 * scene, of screens or of a row of models; PackModelIcons photographs templates through
 * ModelCamera and merges the pictures into the atlases of their bundles. Both fill the registry,
 * open a window and load the bundles from PackageFiles before they look assets up by name. Nodes,
 * screen size and registry belong to the engine's global state, so what one picture leaves
 * standing can show in the next.
 */
#include "pack/Preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/Format.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Bundle.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "engine/window/Window.h"
#include "pack/Icons.h"
#include "pack/Nodes.h"
#include "pack/Packer.h"

namespace Pack {
namespace {

using Engine::Vec3;

// In degrees. Frame treats it as the full vertical angle and gets the horizontal extent from the
// aspect.
constexpr float FieldOfView = 30;
// Between two models, as a share of the width of the one before.
constexpr float Gap = 0.3f;

// A star counts only at the end: "tree*" matches "Tree" and "tree_oak", while "*oak" is compared
// literally. Case is ignored in both forms.
bool Matches(std::string_view name, std::string_view pattern)
{
    if (pattern.ends_with('*'))
        return Base::ToLower(name).starts_with(Base::ToLower(pattern.substr(0, pattern.size() - 1)));
    return Base::EqualsIgnoreCase(name, pattern);
}

Engine::Bounds BoundsOf(Engine::Node& root)
{
    // The box starts inside out, so the first mesh included sets both ends. If it is still inside
    // out afterwards, no renderer had a mesh, and a box around the root stands in so that callers
    // can still place and frame the node.
    Engine::Bounds bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (const Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->mesh())
            bounds.Include(renderer->bounds());
    }
    if (bounds.min.x > bounds.max.x)
        return Engine::Bounds::Around(root.position(), Vec3(1));
    return bounds;
}

// Counts what is drawn, not what is stored: a mesh shared by two active renderers adds its
// triangles twice, and disabled renderers add nothing.
ModelCost CostOf(const std::string& name, const Engine::Node& root)
{
    ModelCost cost{name};
    for (const Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->mesh() && renderer->isActiveAndEnabled()) {
            cost.triangles += renderer->mesh()->triangleCount();
            ++cost.meshes;
        }
    }
    return cost;
}

// Places the camera so that every corner of `bounds` lies inside its view, with a margin.
void Frame(Engine::Node& eye, const Engine::Bounds& bounds, float yawDegrees, float pitchDegrees, float aspect,
           float zoom)
{
    const float yaw = glm::radians(yawDegrees);
    const float pitch = glm::radians(pitchDegrees);
    // Points from the model to the eye. At yaw 0 and pitch 0 it is (0, 0, -1), so the eye stands
    // on the -z side looking along +z; a positive pitch raises it and a positive yaw moves it
    // towards -x.
    const Vec3 back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    const Vec3 forward = -back;
    const Vec3 right = glm::normalize(glm::cross(Engine::Axis::Up, forward));
    const Vec3 up = glm::cross(forward, right);
    // Half the height seen at distance 1, cut by a tenth for the margin.
    const float tangent = std::tan(glm::radians(FieldOfView / 2)) * 0.9f;
    float distance = 1;
    // The three bits of `corner` choose the ends: 5 is binary 101, which gives the largest x, the
    // smallest y and the largest z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 point(corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                         corner & 4 ? bounds.max.z : bounds.min.z);
        const Vec3 offset = point - bounds.center();
        // A corner lies at `distance + depth` from the eye along the view, and its sideways offset
        // must not exceed that times the tangent. Solved for the distance, a corner 1 to the right
        // and 1 nearer than the centre, at aspect 1, needs 1 / 0.241 + 1, about 5.15. The largest
        // need of the eight corners wins.
        const float depth = glm::dot(offset, forward);
        distance = std::max({distance, std::abs(glm::dot(offset, right)) / (tangent * aspect) - depth,
                             std::abs(glm::dot(offset, up)) / tangent - depth});
    }
    // A zoom of 2 halves the distance, which may cut corners off. The floor keeps a zero or
    // negative zoom from dividing by zero or putting the eye behind the model.
    distance /= std::max(zoom, 0.01f);
    eye.SetPosition(bounds.center() + back * distance);
    eye.LookAt(bounds.center());
    eye.GetComponent<Engine::Camera>()->SetClipRange(0.1f, distance * 4);
}

} // namespace

// Returns an empty text once the picture is written, otherwise the reason why not. Names and size
// are checked before the window opens. A scene takes precedence over templates; templates that are
// all screens share one canvas, and other selections stand in a row.
std::string Preview(const Build& build, const std::vector<std::string>& names, const std::filesystem::path& out,
                    const PreviewOptions& options, std::vector<ModelCost>* costs)
{
    std::vector<std::string> wanted;
    std::string scene;
    for (const std::string& name : names) {
        // Remembers the count so that a name which adds no template is noticed, even when earlier
        // names did. A template matched by two of the names is listed, and drawn, twice.
        const std::size_t before = wanted.size();
        for (const auto& [bundleName, bundle] : build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                if (asset.kind == "Template" && Matches(asset.name, name))
                    wanted.push_back(asset.name);
                else if (asset.kind == "Scene" && Base::EqualsIgnoreCase(asset.name, name) && names.size() == 1)
                    scene = asset.name;
            }
        }
        if (wanted.size() == before && scene.empty())
            return Base::Format("no template is named '{0}'", name);
    }

    // Checked here so that a bad size is answered with a message instead of reaching the window
    // and the capture.
    constexpr int LargestSide = 4096;
    if (options.width < 16 || options.height < 16 || options.width > LargestSide || options.height > LargestSide)
        return Base::Format("a picture is from 16 to {0} pixels on a side", LargestSide);

    RegisterContentClasses(Engine::Runtime::registry());
    Engine::WindowOptions windowOptions{"pack preview", options.width, options.height, true, false, {}};
    std::unique_ptr<Engine::Window> window;
    try {
        window = std::make_unique<Engine::Window>(windowOptions);
    } catch (const std::exception& error) {
        return Base::Format("nothing can be drawn here: {0}", error.what());
    }
    Engine::Screen::SetSize(options.width, options.height);

    // Holds the bundles until the function returns, as the LoadFromAny calls below name an asset
    // without its bundle. The package also has files that are no bundles; with "assets/" cut off,
    // their paths are not among the build's bundle names and they are passed over.
    std::vector<std::shared_ptr<Engine::Bundle>> open;
    for (auto& [path, bytes] : PackageFiles(build)) {
        const std::string bundle = path.substr(PackageFolder.size());
        if (build.bundles().contains(bundle))
            open.push_back(Engine::Bundle::FromBytes(bytes, bundle));
    }

    // A scene is seen through its own main camera, as the game sees it.
    if (!scene.empty()) {
        const auto loaded = std::dynamic_pointer_cast<Engine::Scene>(Engine::Bundle::LoadFromAny(scene));
        if (!loaded)
            return Base::Format("'{0}' cannot be loaded", scene);
        loaded->Instantiate();
        Engine::Runtime::Step(0);
        if (!Engine::Camera::main())
            return Base::Format("'{0}' has no camera tagged {1}", scene, Engine::Camera::MainTag);
        window->renderer().Draw(window->drawableSize());
        if (!Engine::SavePng(window->renderer().Capture(), out))
            return Base::Format("{0} cannot be written", out.string());
        return {};
    }

    // Screens are drawn as the game draws its root canvas: on an orthographic camera, scaled from 1920 x 1080.
    const auto isScreen = [](const std::string& name) {
        // A RectTransform on the root is what marks a template as a screen.
        const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
        return model && model->root().GetComponent<Engine::RectTransform>();
    };
    // One template that is no screen sends the whole selection to the row of models below.
    if (std::ranges::all_of(wanted, isScreen)) {
        constexpr float HalfHeight = 5;
        Engine::Node& eye = Engine::Node::Create("UICamera");
        Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
        camera.SetOrthographic(HalfHeight);
        camera.SetBackground(Engine::Color::FromBytes(0x6f, 0x9f, 0x5a));
        eye.SetPosition(Vec3(0, 0, -10));
        Engine::Node& root = Engine::Node::Create("Canvas");
        Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
        canvas.SetCamera(&camera);
        root.AddComponent<Engine::CanvasScaler>().SetReferenceResolution({1920, 1080});
        for (const std::string& name : wanted) {
            const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
            Engine::Node& copy = model->Instantiate(&root);
            // The outer canvas was given the camera above; a screen that brings its own canvas has
            // to be given it separately.
            if (Engine::Canvas* own = copy.GetComponent<Engine::Canvas>())
                own->SetCamera(&camera);
        }
        Engine::Runtime::Step(0);
        Engine::Canvas::ForceUpdateCanvases();
        window->renderer().Draw(window->drawableSize());
        if (!Engine::SavePng(window->renderer().Capture(), out))
            return Base::Format("{0} cannot be written", out.string());
        return {};
    }

    // Side by side along x, each on the ground.
    float x = 0;
    // Inside out like the box in BoundsOf; it grows with each placed copy and is what the camera
    // frames in the end.
    Engine::Bounds all{Vec3(INFINITY), Vec3(-INFINITY)};
    std::shared_ptr<const Engine::AnimationClip> clip;
    if (!options.clip.empty()) {
        clip = std::dynamic_pointer_cast<Engine::AnimationClip>(Engine::Bundle::LoadFromAny(options.clip));
        if (!clip)
            return Base::Format("there is no clip named '{0}'", options.clip);
    }
    // Without a clip there is one copy of each model, whatever `frames` says.
    const int poses = clip ? std::clamp(options.frames, 1, 32) : 1;
    for (const std::string& name : wanted) {
        const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
        if (!model)
            return Base::Format("'{0}' cannot be loaded", name);
        for (int pose = 0; pose < poses; ++pose) {
            // Each pose is a copy of its own, since all of them stand in the same picture.
            Engine::Node& copy = model->Instantiate();
            Engine::Runtime::Step(0);
            if (clip) {
                Engine::Animator* animator = copy.GetComponent<Engine::Animator>();
                if (!animator)
                    return Base::Format("'{0}' has no Animator to play '{1}'", name, options.clip);
                animator->Play(clip);
                // Four poses show the clip at 0, 1/4, 1/2 and 3/4 of its length. The end is left
                // out, because in a clip that loops it looks like the start.
                animator->Advance(clip->length * static_cast<float>(pose) / static_cast<float>(poses));
            }
            // The poses of a model share its cost, so the first one reports it.
            if (costs && pose == 0)
                costs->push_back(CostOf(name, copy));
            Engine::Bounds bounds = BoundsOf(copy);
            // Puts the left edge at `x`: a copy that spans -1 to 1 around its root moves to x + 1.
            // The bounds are then measured again, as the old ones describe the place before the
            // move. If this copy ends at 2, the next begins at 2 + 2 * 0.3 = 2.6; the minimum of
            // 0.1 separates very thin models.
            copy.SetPosition(Vec3(x - bounds.min.x, 0, 0));
            bounds = BoundsOf(copy);
            all.Include(bounds);
            x = bounds.max.x + std::max(bounds.size().x * Gap, 0.1f);
        }
    }

    // Grass to stand on, which catches the shadows.
    const Vec3 middle = all.center();
    // The ground reaches past the row by more than its diagonal. Subtracting `middle.y` puts the
    // corners at height 0 however tall the models are, and the triangles run clockwise as seen
    // from above. The ground is not part of `all`, so it does not push the camera back.
    const float reach = glm::length(all.size()) + 4;
    const Engine::Color32 grass(0x8f, 0xd1, 0x6a);
    auto ground = std::make_shared<Engine::Mesh>(
        std::vector<Engine::MeshVertex>{{middle + Vec3(-reach, -middle.y, -reach), Engine::Axis::Up, grass},
                                        {middle + Vec3(-reach, -middle.y, reach), Engine::Axis::Up, grass},
                                        {middle + Vec3(reach, -middle.y, reach), Engine::Axis::Up, grass},
                                        {middle + Vec3(reach, -middle.y, -reach), Engine::Axis::Up, grass}},
        std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    Engine::Node::Create("Ground").AddComponent<Engine::MeshRenderer>().SetMesh(ground);

    Engine::Node& sun = Engine::Node::Create("Sun");
    sun.SetLocalEulerAngles(Vec3(50, -30, 0));
    sun.AddComponent<Engine::Light>();

    Engine::Node& eye = Engine::Node::Create("Camera");
    Engine::Camera& camera = eye.AddComponent<Engine::Camera>();
    camera.SetPerspective(FieldOfView);
    camera.SetBackground(Engine::Color::FromBytes(0xd8, 0xee, 0xf7));
    // Comes after the whole row is placed, since the distance depends on the final bounds.
    Frame(eye, all, options.yaw, options.pitch, static_cast<float>(options.width) / static_cast<float>(options.height),
          options.zoom);

    Engine::Runtime::Step(0);
    window->renderer().Draw(window->drawableSize());
    const Engine::Texture picture = window->renderer().Capture();
    if (!Engine::SavePng(picture, out))
        return Base::Format("{0} cannot be written", out.string());
    return {};
}

} // namespace Pack

namespace Pack {
namespace {

constexpr int IconPadding = 8;
constexpr int IconAtlasWidth = 2048;

// A sprite on its way into an atlas, with its pixels row by row, so that (x, y) is at y * width +
// x. `border` is carried over for a sprite cut from an atlas and stays null for a picture of a
// model.
struct Picture {
    std::string name;
    Location where;
    int width = 0;
    int height = 0;
    std::vector<Engine::Color32> pixels;
    Engine::Data border;
};

// Rings the picture's silhouette with a line `width` pixels wide.
void Outline(Picture& picture, Engine::Color32 color, int width)
{
    // The tests read this copy. Read from the picture itself, pixels just painted would count as
    // silhouette and the line would keep growing as the loops move on.
    const std::vector<Engine::Color32> source = picture.pixels;
    // Places outside the picture count as empty, so the search may run over the edges. Pixels with
    // an alpha of 128 or less are no silhouette either, and near it they are replaced by the line.
    const auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width && y < picture.height && source[y * picture.width + x].a > 128;
    };
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (opaque(x, y))
                continue;
            // Looks for silhouette within a circle, which rounds the corners of the line: with a
            // width of 4, the offset (2, 3) counts as 13 <= 16, but (3, 3) does not as 18 > 16.
            bool near = false;
            for (int dy = -width; dy <= width && !near; ++dy) {
                for (int dx = -width; dx <= width && !near; ++dx)
                    near = dx * dx + dy * dy <= width * width && opaque(x + dx, y + dy);
            }
            if (near)
                picture.pixels[y * picture.width + x] = color;
        }
    }
}

// One window, sun and eye that serve for all the pictures, so that models are set up and
// photographed one after another. The constructor lets the window's exception through when none
// can be opened.
class ModelCamera {
public:
    ModelCamera()
    {
        RegisterContentClasses(Engine::Runtime::registry());
        m_Window = std::make_unique<Engine::Window>(Engine::WindowOptions{"pack", 256, 256, true, false, {}});
        Engine::Node& sun = Engine::Node::Create("Sun");
        sun.SetLocalEulerAngles(Vec3(50, -30, 0));
        sun.AddComponent<Engine::Light>();
        m_Eye = &Engine::Node::Create("Camera");
        Engine::Camera& camera = m_Eye->AddComponent<Engine::Camera>();
        camera.SetPerspective(FieldOfView);
        // Outline finds the silhouette by alpha, so the space around the model must stay
        // transparent.
        camera.SetBackground(Engine::Color::Clear);
    }

    // Photographs one model on a square of `size` pixels. The copy has to be instantiated before
    // Frame can measure it, and the eye has to be placed before the drawing.
    Picture Take(const Engine::Template& model, int size, float yaw, float pitch, float zoom)
    {
        Engine::Screen::SetSize(size, size);
        Engine::Node& copy = model.Instantiate();
        Engine::Runtime::Step(0);
        Frame(*m_Eye, BoundsOf(copy), yaw, pitch, 1, zoom);
        Engine::Runtime::Step(0);
        m_Window->renderer().Draw(m_Window->drawableSize());
        const Engine::Texture shot = m_Window->renderer().CaptureCutOut();
        // The copy goes, and a step is run, before the next model comes, so that no picture shows
        // the model of the one before.
        copy.Destroy();
        Engine::Runtime::Step(0);
        Picture picture;
        picture.width = size;
        picture.height = size;
        picture.pixels.resize(static_cast<std::size_t>(size) * size);
        // Nearest pixels, should the drawable differ from the asked size.
        for (int y = 0; y < size; ++y) {
            // A drawable 256 pixels wide and a size of 128 make column 10 come from column 20.
            for (int x = 0; x < size; ++x)
                picture.pixels[y * size + x] = shot.GetPixel(x * shot.width() / size, y * shot.height() / size);
        }
        return picture;
    }

private:
    std::unique_ptr<Engine::Window> m_Window;
    // Not owned: the node was made by Node::Create, and this class merely moves it.
    Engine::Node* m_Eye = nullptr;
};

// The keys of a sprite drawn from a model; any other key is a parameter of the model.
constexpr std::array SpriteKeys = {"model", "size", "view", "outline", "outlineWidth", "zoom"};

// The parameters that a sprite gives its model, as a map; empty when it gives none.
Value ModelParams(const Declaration& declaration)
{
    Value params = Value::MakeMap({}, declaration.where);
    // A new key that TakePicture reads must join SpriteKeys too, or it is taken for a parameter
    // here and the sprite is sent through PackModelForms.
    for (const auto& [key, value] : declaration.body.AsMap()) {
        if (std::ranges::find(SpriteKeys, key) == SpriteKeys.end())
            params.Set(key, value);
    }
    return params;
}

// The reference points into the declaration. When the key is missing there is no value to blame,
// so the error carries the place of the sprite itself.
const Value& ModelName(const Declaration& declaration)
{
    const Value* name = declaration.body.Find("model");
    if (!name)
        throw ContentError(declaration.where, "a sprite names the template it pictures as 'model'");
    return *name;
}

// A sprite that gives its model parameters pictures a form of the model that the game never loads, such as a
// character in more detail than the yard can afford. Those forms are packed into a copy of the build, which only the
// camera sees, each under the sprite's name with "@model"; `forms` receives those names by sprite. Null when no
// sprite gives parameters.
std::unique_ptr<Build> PackModelForms(Build& build, const std::vector<const Declaration*>& sprites,
                                      std::map<const Declaration*, std::string>& forms)
{
    std::unique_ptr<Build> withForms;
    Expander expander(build.content(), build.registry());
    for (const Declaration* sprite : sprites) {
        const Value params = ModelParams(*sprite);
        if (params.AsMap().empty())
            continue;
        // The copy of the build is made for the first sprite that needs it, so content without
        // parameters does not pay for one.
        if (!withForms)
            withForms = std::make_unique<Build>(build);
        // A fault ends the work on this sprite and the loop goes on. As `forms` is filled last, a
        // failed sprite has no entry, by which PackModelIcons knows to pass over it.
        build.diagnostics().Guard([&] {
            const Value& modelName = ModelName(*sprite);
            const Declaration* model = build.content().Find(modelName.AsText());
            if (!model || model->kind != DeclarationKind::Template)
                modelName.Fail(Base::Format("there is no template named '{0}'", modelName.AsText()));
            // Catches misspelt sprite keys too: "outlin" lands among the parameters and is refused
            // here unless the template takes one of that name.
            for (const auto& [key, value] : params.AsMap()) {
                if (!expander.TakesParam(*model, key))
                    value.Fail(Base::Format("'{0}' is neither a key of a sprite (model, size, view, outline, "
                                            "outlineWidth, zoom) nor a parameter of {1}",
                                            key, model->name));
            }
            std::unique_ptr<NodeDesc> root = expander.ExpandWith(*model, params);
            // Meshes and template both go into the copy, under the bundle of the model and not
            // that of the sprite.
            Engine::Data data = WriteModel(*withForms, model->bundle, *root);
            const std::string name = sprite->name + "@model";
            withForms->AddAsset(model->bundle, {name, "Template", std::move(data), sprite->where});
            forms[sprite] = name;
        });
    }
    return withForms;
}

// `form` is the template to picture when the sprite gives its model parameters.
Picture TakePicture(ModelCamera& camera, const Declaration& declaration, const std::string& form,
                    const Palette& palette)
{
    const Value& body = declaration.body;
    const Value& modelName = ModelName(declaration);
    const std::string pictured = form.empty() ? modelName.AsText() : form;
    const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(pictured));
    if (!model)
        modelName.Fail(Base::Format("there is no template named '{0}'", modelName.AsText()));
    // The default lies within the range, so whenever the check below fails the key exists and can
    // be blamed.
    const int size = body.Find("size") ? body.Find("size")->AsInt() : 128;
    if (size < 16 || size > 1024)
        body.Find("size")->Fail("a sprite is from 16 to 1024 pixels on a side");
    // Without a view, the eye stands in front, above and towards -x.
    float yaw = 35;
    float pitch = 25;
    if (const Value* view = body.Find("view")) {
        const Value::List& angles = view->AsList();
        if (angles.size() != 2)
            view->Fail("a view is [yaw, pitch] in degrees");
        yaw = static_cast<float>(angles[0].AsNumber());
        pitch = static_cast<float>(angles[1].AsNumber());
    }
    const float zoom = body.Find("zoom") ? static_cast<float>(body.Find("zoom")->AsNumber()) : 1;
    // In pixels of the picture, and without effect unless `outline` is given. Frame fills about
    // 0.9 of the half side; with the 0.92 below that is about 0.83, which leaves roughly 11 pixels
    // on each side of a 128 pixel picture for the line.
    const int outlineWidth = body.Find("outlineWidth") ? body.Find("outlineWidth")->AsInt() : 4;
    // Room for the outline at the edges.
    Picture picture = camera.Take(*model, size, yaw, pitch, zoom * (body.Has("outline") ? 0.92f : 1.0f));
    if (const Value* outline = body.Find("outline"))
        Outline(picture, Engine::Color32(palette.Read(*outline)), std::clamp(outlineWidth, 1, 16));
    picture.name = declaration.name;
    picture.where = declaration.where;
    return picture;
}

// The sprites already in the bundle's atlas, cut out of its texture.
std::vector<Picture> AtlasPictures(const Build& build, const std::string& bundle, const std::string& atlasName)
{
    // The atlas is laid out anew with the added pictures, so the old ones are recovered as pixels
    // first. Without an atlas or its texture there is nothing to recover and the list stays empty.
    std::vector<Picture> pictures;
    const PackedAsset* atlas = build.FindPacked(atlasName);
    const PackedAsset* texture = build.FindPacked(atlasName + "_texture");
    if (!atlas || !texture)
        return pictures;
    const int width = texture->data["width"].As<int>();
    const Engine::Bytes& pixels = texture->data["pixels"].blob();
    for (const Engine::Data& name : atlas->data["sprites"].list()) {
        const PackedAsset* sprite = build.FindPacked(name.text());
        if (!sprite)
            continue;
        const Engine::Data& region = sprite->data["region"];
        // A region is left, top, width and height, in the order in which PackModelIcons writes it.
        Picture picture{name.text(), sprite->where,         region.At(2).As<int>(), region.At(3).As<int>(),
                        {},          sprite->data["border"]};
        const int left = region.At(0).As<int>();
        const int top = region.At(1).As<int>();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Four bytes to a pixel: in a texture 2048 wide, the pixel at left 20 and top 10
                // starts at (10 * 2048 + 20) * 4 = 82000.
                const std::size_t at = (static_cast<std::size_t>(top + y) * width + left + x) * 4;
                picture.pixels.emplace_back(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
            }
        }
        pictures.push_back(std::move(picture));
    }
    (void)bundle;
    return pictures;
}

} // namespace

// Must run after the templates and the sprites drawn in other ways are in the build, since it
// photographs the packed templates and reads the atlases as they are by then. Sprites are grouped
// by bundle, and each bundle gets one atlas holding its old and new pictures.
void PackModelIcons(Build& build)
{
    // The pointers lead into the build's declarations, which must stay in place until the end of
    // this function.
    std::map<std::string, std::vector<const Declaration*>> byBundle;
    for (const Declaration& declaration : build.content().declarations()) {
        if (declaration.kind == DeclarationKind::Sprite)
            byBundle[declaration.bundle].push_back(&declaration);
    }
    // Without such sprites no window is opened, so the build can run where nothing can be drawn.
    if (byBundle.empty())
        return;
    std::map<const Declaration*, std::string> forms;
    std::vector<const Declaration*> sprites;
    for (const auto& [bundle, declarations] : byBundle)
        sprites.insert(sprites.end(), declarations.begin(), declarations.end());
    // Done before the camera is made, so that faults in the parameters are reported even where no
    // window opens.
    const std::unique_ptr<Build> withForms = PackModelForms(build, sprites, forms);
    // Declared before `open`, so that the bundles are released before the window closes.
    std::unique_ptr<ModelCamera> camera;
    std::vector<std::shared_ptr<Engine::Bundle>> open;
    try {
        camera = std::make_unique<ModelCamera>();
    } catch (const std::exception& error) {
        // One report, at the first sprite, stands for all of them.
        build.diagnostics().Report(byBundle.begin()->second.front()->where,
                                   Base::Format("the pictures of models cannot be taken here: {0}", error.what()));
        return;
    }
    // The copy holds the forms beside everything else, so it replaces the build as the source of
    // what the camera loads. The results still go into `build`.
    for (auto& [path, bytes] : PackageFiles(withForms ? *withForms : build)) {
        const std::string bundle = path.substr(PackageFolder.size());
        if (build.bundles().contains(bundle))
            open.push_back(Engine::Bundle::FromBytes(bytes, bundle));
    }
    for (const auto& [bundle, declarations] : byBundle) {
        // A fault gives up this bundle's atlas and the next bundle goes on. The build is changed
        // only after all the pictures are taken and laid out, so a failed picture leaves the old
        // atlas as it was.
        build.diagnostics().Guard([&, &bundle = bundle, &declarations = declarations] {
            // "ui/icons" gives "atlas_icons". Without a slash, find returns npos, npos + 1 wraps
            // to 0, and the whole name is used.
            const std::string atlasName = "atlas_" + bundle.substr(bundle.find('/') + 1);
            std::vector<Picture> pictures = AtlasPictures(build, bundle, atlasName);
            // Pictures before this index came from the old atlas, those from it on are new; the
            // writing below relies on that order.
            const std::size_t drawn = pictures.size();
            for (const Declaration* declaration : declarations) {
                const auto form = forms.find(declaration);
                // A form that could not be packed has been reported.
                if (form == forms.end() && !ModelParams(*declaration).AsMap().empty())
                    continue;
                pictures.push_back(TakePicture(*camera, *declaration, form == forms.end() ? "" : form->second,
                                               build.content().palette()));
            }

            std::vector<glm::ivec2> sizes;
            sizes.reserve(pictures.size());
            for (const Picture& picture : pictures)
                sizes.emplace_back(picture.width, picture.height);
            // Places come back in the order of `sizes`, so index i means the same sprite in
            // `places` and `pictures`.
            const std::optional<AtlasLayout> fitted = LayOutAtlas(sizes, IconPadding, IconAtlasWidth);
            if (!fitted)
                throw ContentError(declarations.front()->where, "the sprites of this bundle do not fit one atlas");
            const AtlasLayout& layout = *fitted;
            const std::vector<glm::ivec2>& places = layout.places;
            Engine::Texture texture(layout.width, layout.height);
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                for (int y = 0; y < pictures[i].height; ++y) {
                    for (int x = 0; x < pictures[i].width; ++x)
                        texture.SetPixel(places[i].x + x, places[i].y + y,
                                         pictures[i].pixels[y * pictures[i].width + x]);
                }
            }

            const std::string textureName = atlasName + "_texture";
            Engine::Data::List names;
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                Engine::Data data = Engine::Data::Map{
                    {"texture", textureName},
                    {"region", Engine::Data::List{places[i].x, places[i].y, pictures[i].width, pictures[i].height}},
                    {"border", pictures[i].border.isNull() ? Engine::Data(Engine::Data::Map{}) : pictures[i].border},
                    {"pixelsPerUnit", 1.0}};
                // Old sprites are assets already and get new data, since their regions have moved.
                // With 3 drawn and 2 new, 0 to 2 are replaced and 3 and 4 are added.
                if (i < drawn)
                    build.ReplaceData(pictures[i].name, std::move(data));
                else
                    build.AddAsset(bundle, {pictures[i].name, "Sprite", std::move(data), pictures[i].where});
                names.emplace_back(pictures[i].name);
            }
            // Pictures can have come from an old atlas only if it and its texture exist, so these
            // are replaced rather than added a second time.
            if (drawn > 0) {
                build.ReplaceData(textureName, texture.ToData());
                build.ReplaceData(atlasName, Engine::Data::Map{{"sprites", std::move(names)}});
            } else {
                build.AddAsset(bundle, {textureName, "Texture", texture.ToData(), declarations.front()->where});
                build.AddAsset(bundle, {atlasName, "Atlas", Engine::Data::Map{{"sprites", std::move(names)}},
                                        declarations.front()->where});
            }
        });
    }
}

} // namespace Pack
