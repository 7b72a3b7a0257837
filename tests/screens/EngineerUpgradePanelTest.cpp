#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/support/EngineerUpgradeWorld.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using EngineerUpgradePanelTest = Testing::EngineerUpgradeWorld;

TEST_F(EngineerUpgradePanelTest, ShowsTheEngineerItsPiecesItsEffectsAndWhetherItsSpecialEffectWorks)
{
    GivePieces(3);
    GiveCoins(1000);
    Open({Arg(EngineerID)});
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Text("Name"), "Name_A");
    EXPECT_EQ(Text("TypeName"), "GroveExpert");
    EXPECT_EQ(Text("Lv"), "1");
    EXPECT_EQ(Text("Count"), "3/5");
    EXPECT_FLOAT_EQ(BarWidth(), 0.6f * BarLength);
    EXPECT_EQ(Text("Props/Prop/CusValue"), "2");
    EXPECT_EQ(Text("Props/Prop/NewValue"), "3");
    // The price is cut to a whole number, and the missing pieces show on the button and offer the way to more.
    EXPECT_EQ(Text("Upgrade/Cost"), "100");
    EXPECT_TRUE(Shown("Upgrade/Short"));
    EXPECT_FALSE(Node("Upgrade").GetComponent<Engine::Image>()->enabled());
    EXPECT_TRUE(Shown("GoTo"));

    const Engine::Label& effect = *Node("Special/Des").GetComponent<Engine::Label>();
    EXPECT_EQ(effect.text(), "Workers+1\nBetterAtLevel3");
    EXPECT_FALSE(Shown("Special/Active"));
    EXPECT_TRUE(Shown("Special/Inactive"));
    EXPECT_EQ(effect.color(), (Engine::Color{0.5f, 0.5f, 0.5f, 1}));

    m_Engineer->AssignEngineerToBuilding(WorkplaceUID, EngineerID);
    EXPECT_TRUE(Shown("Special/Active"));
    EXPECT_FALSE(Shown("Special/Inactive"));
    EXPECT_EQ(effect.color(), (Engine::Color{0, 1, 0, 1}));
}

TEST_F(EngineerUpgradePanelTest, EachStepTakesItsPriceAndPiecesOnceUpToTheTop)
{
    GivePieces(5);
    GiveCoins(350);
    Open({Arg(EngineerID)});
    ASSERT_TRUE(IsOpen());
    EXPECT_FALSE(Shown("Upgrade/Short"));
    EXPECT_FALSE(Shown("GoTo"));
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(UsablePieces(), 0);
    EXPECT_EQ(Text("Lv"), "2");
    EXPECT_EQ(Text("Count"), "0/10");
    EXPECT_EQ(Text("Upgrade/Cost"), "300");
    EXPECT_EQ(Text("Props/Prop/NewValue"), "5");

    // Pieces enough but the purse short: the toast, and nothing is taken.
    GivePieces(10);
    TapOn(Node("Upgrade"));
    EXPECT_TRUE(RunUntil([] { return Toasted(); }, 5));
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(UsablePieces(), 10);

    GiveCoins(50);
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Coins(), 0);
    // At the top: no buttons, a full bar against the last need, the effect of now alone, and one line of effect.
    EXPECT_FALSE(Shown("Upgrade"));
    EXPECT_FALSE(Shown("GoTo"));
    EXPECT_EQ(Text("Count"), "0/10");
    EXPECT_FLOAT_EQ(BarWidth(), BarLength);
    EXPECT_FALSE(Shown("Props/Prop/CusValue"));
    EXPECT_FALSE(Shown("Props/Prop/Arrow"));
    EXPECT_EQ(Text("Props/Prop/NewValue"), "5");
    EXPECT_EQ(Text("Special/Des"), "Workers+4");
    TapOn(Node("Upgrade"));
    EXPECT_EQ(Step(), 3);
}

TEST_F(EngineerUpgradePanelTest, TooFewPiecesBuyNothingAndTheWayToThePubOpensTheRecruitPanel)
{
    GivePieces(4);
    GiveCoins(1000);
    Open({Arg(EngineerID)});
    ASSERT_TRUE(IsOpen());
    TapOn(Node("Upgrade"));
    RunFrames(2);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(UsablePieces(), 4);
    EXPECT_FALSE(Toasted());

    TapOn(Node("GoTo"));
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::RecruitPanel) != nullptr; }, 5));
}

TEST_F(EngineerUpgradePanelTest, AnOpeningWithoutOneKnownEngineerClosesThePanelAndLeavesTheHudShown)
{
    // The HUD hides at the opening of a panel such as this one and shows again at its close, in that order.
    // Shared, since the hooks outlive the test's body: the world's end closes the panel.
    const auto journal = std::make_shared<std::vector<CommandID>>();
    std::vector<CommandID>& news = *journal;
    const auto record = [journal](CommandID id) {
        return [journal, id](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args) {
            if (args.GetInt32(0) == static_cast<std::int32_t>(UIID::EngineerUpgradePanel))
                journal->push_back(id);
        };
    };
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnPanelOpen, record(CommandID::OnPanelOpen));
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnPanelClose, record(CommandID::OnPanelClose));
    const std::vector<Args> openings = {
        {}, {Arg(EngineerID), Arg(EngineerID)}, {Arg("Engineer_Unknown")}, {Arg(std::int32_t{7})}};
    for (const Args& args : openings) {
        news.clear();
        Open(args);
        EXPECT_FALSE(IsOpen());
        EXPECT_TRUE(news.empty() || news.back() == CommandID::OnPanelClose);
    }
    news.clear();
    Open({Arg(EngineerID)});
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(news, std::vector<CommandID>{CommandID::OnPanelOpen});
}

} // namespace
} // namespace Brell
