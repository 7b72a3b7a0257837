/*
 * Checks that a scene switch still finishes when the UI cannot open the world panels. Both engine
 * scenes are provided, so the panels are what is left to fail.
 */
#include "app/LoadingModule.h"
#include "app/SceneLoadModule.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/support/UIWorld.h"

using namespace Brell;

namespace {

class PanelStepTest : public Testing::UIWorld {};

TEST_F(PanelStepTest, PanelsThatTheUIRefusesDoNotHoldTheSwitch)
{
    Engine::Resources::Provide("Scenes/Null", std::make_shared<Engine::Scene>());
    Engine::Resources::Provide("Scenes/World2", std::make_shared<Engine::Scene>());
    auto* sceneLoad = Make<SceneLoadModule>();
    StartUI({Make<SceneModule>(), sceneLoad, Make<LoadingModule>()});
    // Without their table entries the UI refuses these two panels, and the switch must log that
    // and go on.
    UIDataTable::Remove(UIID::WorldNormalUIPanel);
    UIDataTable::Remove(UIID::FlyItemRewardPanel);

    kernel().GetModule<SceneModule>()->CreateScene();
    ASSERT_TRUE(RunUntil([&] { return !sceneLoad->isSwitching(); }));
    EXPECT_TRUE(m_Log.Contains("did not open; the switch goes on without it"));
}

} // namespace
