#include "ui/Tips.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"
#include "ui/support/ProbePanel.h"
#include "ui/support/UIWorld.h"

using namespace Brell;

namespace {

const Engine::Vec2 Centre{960, 540};
const Engine::Vec2 Outside{100, 100};

class TipsTest : public Testing::UIWorld {
protected:
    TipsTest()
    {
        Testing::RegisterProbes();
        WriteUIBundles({{"ui/box", {{"MsgBoxPanel", Testing::PanelNodes("MsgBoxPanel", "ProbePanel")}}}});
        StartUI();
    }

    // A popup of 300 x 200 at a canvas point, with its own canvas and raycaster.
    template <class Tips = TipsBehaviour>
    static Tips& MakePopup(std::string name, Engine::Vec2 at, Engine::Node* parent = nullptr)
    {
        Engine::Node& node = Engine::Node::Create(std::move(name), parent ? parent : UIRoot::S()->panelRoot());
        node.SetLayer(5);
        node.SetActive(false);
        auto& rect = node.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({300, 200});
        rect.SetAnchoredPosition(at);
        node.AddComponent<Engine::Canvas>().SetOverrideSorting(true);
        node.AddComponent<Engine::GraphicRaycaster>();
        node.AddComponent<Engine::HitArea>();
        auto& tips = node.AddComponent<Tips>();
        node.SetActive(true);
        return tips;
    }

    static void Press(Engine::Vec2 point)
    {
        Engine::Input::FeedPress(point);
        RunFrames();
    }

    static void Release(Engine::Vec2 point)
    {
        Engine::Input::FeedMove(point);
        Engine::Input::FeedRelease(point);
        RunFrames();
    }
};

TEST_F(TipsTest, OnlyAPressAndAReleaseBothOutsideCloseAPopup)
{
    TipsBehaviour& tips = MakePopup("Info", {0, 0});
    int closes = 0;
    tips.onClose().Add([&closes] { ++closes; });
    RunFrames();

    Press(Outside);
    Release(Centre);
    EXPECT_TRUE(tips.node().activeSelf());
    Press(Centre);
    Release(Outside);
    EXPECT_TRUE(tips.node().activeSelf());
    Tap(Outside);
    EXPECT_FALSE(tips.node().activeSelf());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(TipsBehaviour::lastProcessEmptyAreaFrame(), Engine::Time::frameCount());
}

TEST_F(TipsTest, AChildsAreaCountsAsInsideAndCyclesAreRefused)
{
    TipsBehaviour& parent = MakePopup("Parent", {0, 0});
    TipsBehaviour& child = MakePopup("Child", {600, 0});
    parent.AddChild(&child);
    child.AddChild(&parent);
    EXPECT_TRUE(m_Log.Contains("[TipsBehaviour:CheckNesting] is nesting: Child, Parent"));
    parent.AddChild(&parent);
    RunFrames();

    Tap(Centre + Engine::Vec2(600, 0));
    EXPECT_TRUE(parent.node().activeSelf());
    Tap(Outside);
    EXPECT_FALSE(parent.node().activeSelf());
    EXPECT_FALSE(child.node().activeSelf());
}

TEST_F(TipsTest, AnOpenMessageBoxKeepsPopupsOpen)
{
    TipsBehaviour& tips = MakePopup("Info", {0, 0});
    tips.SetClickDownClose(true);
    ui().OpenPanel(UIID::MsgBoxPanel);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::MsgBoxPanel) != nullptr; }, 5));
    Tap(Outside);
    EXPECT_TRUE(tips.node().activeSelf());
    ui().ClosePanel(UIID::MsgBoxPanel);
    Press(Outside);
    EXPECT_FALSE(tips.node().activeSelf());
}

TEST_F(TipsTest, TheBackKeyClosesTheNewestPopupFirst)
{
    TipsBehaviour& older = MakePopup("Older", {-400, 0});
    TipsBehaviour& newer = MakePopup("Newer", {400, 0});
    EscModule esc;
    esc.ProcessBackKey();
    EXPECT_FALSE(newer.node().activeSelf());
    EXPECT_TRUE(older.node().activeSelf());
    esc.ProcessBackKey();
    EXPECT_FALSE(older.node().activeSelf());
    esc.ProcessBackKey();
    EXPECT_FALSE(esc.isQuit());
}

TEST_F(TipsTest, ABehaviourLetsGoOfItsCommandsWhenDestroyed)
{
    Engine::Node& node = Engine::Node::Create("Listener", UIRoot::S()->panelRoot());
    auto& group = node.AddComponent<TipsPanelGroup>();
    int heard = 0;
    group.AddDynamicCommand(CommandID::OnTaskEnd, [&heard](DruneEngine::ObjectID, DruneEngine::ObjectID,
                                                           const DruneEngine::IVarList&) { ++heard; });
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(heard, 1);
    node.Destroy();
    RunFrames();
    KernelExtend::CommandDynamic(kernel(), CommandID::OnTaskEnd);
    EXPECT_EQ(heard, 1);
}

} // namespace
