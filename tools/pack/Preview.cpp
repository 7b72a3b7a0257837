#include "pack/Preview.h"

#include <cmath>

#include "base/Format.h"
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
#include "engine/scene/Template.h"
#include "engine/window/Window.h"
#include "pack/Packer.h"

namespace Pack {
namespace {

using Engine::Vec3;

constexpr float FieldOfView = 30;
constexpr float Gap = 1;

bool Matches(std::string_view name, std::string_view pattern)
{
    if (pattern.ends_with('*'))
        return Base::ToLower(name).starts_with(Base::ToLower(pattern.substr(0, pattern.size() - 1)));
    return Base::EqualsIgnoreCase(name, pattern);
}

Engine::Bounds BoundsOf(Engine::Node& root)
{
    Engine::Bounds bounds{Vec3(INFINITY), Vec3(-INFINITY)};
    for (const Engine::MeshRenderer* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->mesh())
            bounds.Include(renderer->bounds());
    }
    if (bounds.min.x > bounds.max.x)
        return Engine::Bounds::Around(root.position(), Vec3(1));
    return bounds;
}

} // namespace

std::string Preview(const Build& build, const std::vector<std::string>& names, const std::filesystem::path& out,
                    const PreviewOptions& options)
{
    std::vector<std::string> wanted;
    for (const std::string& name : names) {
        for (const auto& [bundleName, bundle] : build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                if (asset.kind == "Template" && Matches(asset.name, name))
                    wanted.push_back(asset.name);
            }
        }
    }
    if (wanted.empty())
        return "no template has such a name";

    RegisterContentClasses(Engine::Runtime::registry());
    Engine::WindowOptions windowOptions{"pack preview", options.width, options.height, true, false, {}};
    std::unique_ptr<Engine::Window> window;
    try {
        window = std::make_unique<Engine::Window>(windowOptions);
    } catch (const std::exception& error) {
        return Base::Format("nothing can be drawn here: {0}", error.what());
    }
    Engine::Screen::SetSize(options.width, options.height);

    std::vector<std::shared_ptr<Engine::Bundle>> open;
    for (auto& [path, bytes] : PackageFiles(build)) {
        const std::string bundle = path.substr(PackageFolder.size());
        if (build.bundles().contains(bundle))
            open.push_back(Engine::Bundle::FromBytes(bytes, bundle));
    }

    // Screens are drawn as the game draws its root canvas: on an orthographic camera, scaled from 1920 x 1080.
    const auto isScreen = [](const std::string& name) {
        const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
        return model && model->root().GetComponent<Engine::RectTransform>();
    };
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
    Engine::Bounds all{Vec3(INFINITY), Vec3(-INFINITY)};
    for (const std::string& name : wanted) {
        const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
        if (!model)
            return Base::Format("'{0}' cannot be loaded", name);
        Engine::Node& copy = model->Instantiate();
        Engine::Bounds bounds = BoundsOf(copy);
        copy.SetPosition(Vec3(x - bounds.min.x, 0, 0));
        bounds = BoundsOf(copy);
        all.Include(bounds);
        x = bounds.max.x + Gap;
    }

    // Grass to stand on, which catches the shadows.
    const Vec3 middle = all.center();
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
    const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    const float yaw = glm::radians(options.yaw);
    const float pitch = glm::radians(options.pitch);
    const Vec3 back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    // Far enough that every corner of what is shown lies inside the view, with a margin.
    const Vec3 forward = -back;
    const Vec3 right = glm::normalize(glm::cross(Engine::Axis::Up, forward));
    const Vec3 up = glm::cross(forward, right);
    const float tangent = std::tan(glm::radians(FieldOfView / 2)) * 0.9f;
    float distance = 1;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 point(corner & 1 ? all.max.x : all.min.x, corner & 2 ? all.max.y : all.min.y,
                         corner & 4 ? all.max.z : all.min.z);
        const Vec3 offset = point - all.center();
        const float depth = glm::dot(offset, forward);
        distance = std::max({distance, std::abs(glm::dot(offset, right)) / (tangent * aspect) - depth,
                             std::abs(glm::dot(offset, up)) / tangent - depth});
    }
    distance /= std::max(options.zoom, 0.01f);
    eye.SetPosition(all.center() + back * distance);
    eye.LookAt(all.center());
    camera.SetClipRange(0.1f, distance * 4);

    Engine::Runtime::Step(0);
    window->renderer().Draw(window->drawableSize());
    const Engine::Texture picture = window->renderer().Capture();
    if (!Engine::SavePng(picture, out))
        return Base::Format("{0} cannot be written", out.string());
    return {};
}

} // namespace Pack
