/*
 * Builds UI templates from plain node lists, writes them into bundles in a temporary folder, and
 * starts the asset and UI modules over them. The order is fixed: the constructor registers the
 * component classes, WriteUIBundles puts the bundles and their list on disk, and StartUI provides
 * the root template before the modules start. Afterwards tests reach the UI through ui() and feed
 * input with Tap.
 */
#include "ui/support/UIWorld.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "foundation/Bytes.h"
#include "foundation/timing/ScheduleModule.h"
#include "pack/BundleList.h"
#include "shell/Registration.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResStrategyModule.h"
#include "ui/Registration.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

namespace Testing {

using Engine::Data;

Data ComponentData(std::string className, Data::Map fields)
{
    return Data::Map{{"class", std::move(className)}, {"fields", Data(std::move(fields))}};
}

Data TemplateData(const std::vector<TemplateNode>& nodes)
{
    Data::List list;
    for (const TemplateNode& node : nodes) {
        Data entry = Data::Map{{"name", node.name}, {"active", node.active}, {"layer", node.layer}};
        // A root, with parent -1, gets no parent entry at all. Other nodes name their parent by
        // its position in this list.
        if (node.parent >= 0)
            entry.Set("parent", node.parent);
        entry.Set("components", Data::List(node.components.begin(), node.components.end()));
        list.push_back(std::move(entry));
    }
    return Data::Map{{"nodes", std::move(list)}};
}

std::shared_ptr<Engine::Template> MakeTemplate(std::string name, const std::vector<TemplateNode>& nodes)
{
    // The template goes through the bundle format in memory, so it is read back by the same loader
    // as one from a file. The result is null if the bytes do not make a bundle.
    Engine::BundleWriter writer("made");
    writer.Add(name, "Template", TemplateData(nodes));
    const auto bundle = Engine::Bundle::FromBytes(writer.Finish(), "made");
    return bundle ? bundle->Load<Engine::Template>(name) : nullptr;
}

namespace {

// Anchors at both corners with no extra size make the node fill its parent.
Data Stretch()
{
    return ComponentData(
        "RectTransform",
        {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}, {"sizeDelta", Data::List{0, 0}}});
}

// The mask 1 << 5 limits the camera to layer 5. The root uses depth 10 for the normal camera and
// 20 for the top one, which therefore draws later.
Data Camera(int depth)
{
    return ComponentData("Camera", {{"projection", "Orthographic"},
                                    {"orthographicSize", 5},
                                    {"nearClip", 0.1},
                                    {"farClip", 1000},
                                    {"depth", depth},
                                    {"cullingMask", 1 << 5}});
}

} // namespace

std::vector<TemplateNode> UIRootNodes()
{
    // Numbers in the fields are positions in this list: m_PanelRoot 3 is PanelRoot,
    // m_TopUIPanelRoot 7 is TopPanelRoot. A node inserted in the middle shifts all later ones, so
    // these fields, the canvas cameras and the parents must change with it. TopUIRoot starts
    // inactive.
    return {
        {"UIRoot",
         -1,
         {ComponentData("UIRoot", {{"m_PanelRoot", 3},
                                   {"m_UICamera", 1},
                                   {"m_RootCanvas", 2},
                                   {"m_TopUIRoot", 4},
                                   {"m_TopUICamera", 5},
                                   {"m_TopUICanvas", 6},
                                   {"m_TopUIPanelRoot", 7}}),
          ComponentData("DontDestory")}},
        {"UICamera", 0, {Camera(10)}},
        {"RootCanvas",
         0,
         {ComponentData("RectTransform"), ComponentData("Canvas", {{"camera", 1}}), ComponentData("CanvasScaler"),
          ComponentData("GraphicRaycaster")}},
        {"PanelRoot", 2, {Stretch()}},
        {"TopUIRoot", 0, {}, false},
        {"TopUICamera", 4, {Camera(20)}},
        {"TopCanvas",
         4,
         {ComponentData("RectTransform"), ComponentData("Canvas", {{"camera", 5}}), ComponentData("CanvasScaler"),
          ComponentData("GraphicRaycaster")}},
        {"TopPanelRoot", 6, {Stretch()}},
    };
}

// The child must be called "Hit", the name ProbePanel searches for its button. It fills the panel,
// so a click anywhere on the panel reaches it.
std::vector<TemplateNode> PanelNodes(std::string name, std::string panelClass, Data::Map fields)
{
    return {
        {std::move(name),
         -1,
         {Stretch(), ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
          ComponentData(std::move(panelClass), std::move(fields))}},
        {"Hit", 0, {Stretch(), ComponentData("HitArea"), ComponentData("Button")}},
    };
}

UIWorld::UIWorld()
{
    Brell::RegisterShell(Engine::Runtime::registry());
    Brell::RegisterUI(Engine::Runtime::registry());
}

void UIWorld::WriteUIBundles(const std::vector<UIBundle>& bundles)
{
    std::vector<Pack::BundleInfo> list;
    for (const UIBundle& wanted : bundles) {
        Engine::BundleWriter writer(wanted.name);
        Pack::BundleInfo info{wanted.name, std::vector<std::string>(), std::vector<std::string>(), 0};
        for (const auto& [asset, nodes] : wanted.templates) {
            writer.Add(asset, "Template", TemplateData(nodes));
            // The list holds the project path while the bundle holds the bare name: "Opener" is
            // listed as "Assets/UI/Opener.prefab".
            info.assetList->push_back("Assets/UI/" + asset + ".prefab");
        }
        m_Folder.Write("data/Res/" + wanted.name, Brell::AsText(writer.Finish()));
        list.push_back(std::move(info));
    }
    // The list is built from this call's bundles alone, so a test passes all it needs in one call.
    WriteListBytes(Pack::WriteBundleList(list));
}

void UIWorld::StartUI(std::vector<DruneEngine::ILogicModule*> before)
{
    // Provided before the modules start, so the root template is in place by the time the UI
    // module runs.
    Engine::Resources::Provide(Brell::UIRoot::ResourcePath, MakeTemplate("UIRoot", UIRootNodes()));
    StartUIModules(std::move(before));
}

void UIWorld::StartUIModules(std::vector<DruneEngine::ILogicModule*> before)
{
    m_Schedule = Make<Brell::ScheduleModule>();
    m_Strategy = Make<Brell::ResStrategyModule>();
    m_GlobalRes = Make<Brell::GlobalResMgrModule>();
    std::vector<DruneEngine::ILogicModule*> modules{m_Schedule, &Brell::ResLoadMgr::S(), m_Strategy,
                                                    &Brell::AssetBundleDBMgr::S(), m_GlobalRes};
    // The caller's modules go after the asset modules and before the UI module, which is last.
    // They can build on the first and be ready for the second.
    modules.insert(modules.end(), before.begin(), before.end());
    modules.push_back(&Brell::UIModule::S());
    StartWorld(modules);
    // Loading is started by hand, once the world is running, and then given frames to proceed.
    Brell::AssetBundleDBMgr::S().OnStartLoad(Brell::GlobalResLoadStage::InSplash);
    RunFrames();
}

Brell::UIModule& UIWorld::ui()
{
    return Brell::UIModule::S();
}

void UIWorld::Tap(Engine::Vec2 screenPoint)
{
    // Both halves are queued before any frame runs, so press and release are handled without a
    // frame between the two calls.
    Engine::Input::FeedPress(screenPoint);
    Engine::Input::FeedRelease(screenPoint);
    RunFrames();
}

} // namespace Testing
