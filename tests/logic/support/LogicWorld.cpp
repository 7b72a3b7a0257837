/*
 * Provides the shared test world for logic modules, with fake outlets that record what the game
 * would show or report. LogicWorld points the global logic links at its own m_Outlets, so modules
 * started through StartLogic write into lists the tests can read. Relaunch stops the world,
 * restarts the engine and connects again with empty lists.
 */
#include "logic/support/LogicWorld.h"

#include "foundation/files/FileHelper.h"
#include "foundation/files/SerializeHelper.h"
#include "kernel/IKernel.h"
#include "support/Paths.h"

namespace Testing {

using namespace DruneEngine;

void FakeOutlets::OpenPanel(Brell::GamePanel panel, const IVarList& args)
{
    // Keeps just the first argument, read as an object id.
    panels.push_back({panel, args.GetObject(0)});
}

void FakeOutlets::ShowMessage(std::string_view text)
{
    messages.emplace_back(text);
}

void FakeOutlets::ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount)
{
    // Joins the parts with spaces and shares the list with ShowMessage, so both appear in the
    // order they were shown.
    messages.push_back(std::string(text) + " " + std::string(itemID) + " " + std::to_string(amount));
}

void FakeOutlets::ShowConfirm(std::string_view, std::string_view text, std::function<void()> onConfirm,
                              std::function<void()> onCancel)
{
    // Nothing is answered here: the test runs one of the stored callbacks to play the player's
    // choice.
    confirms.push_back({std::string(text), std::move(onConfirm), std::move(onCancel)});
}

void FakeOutlets::ShowBuildingHead(ObjectID building, Engine::Vec3)
{
    headLabels.push_back(building);
}

void FakeOutlets::ShowReward(std::string_view icon, std::string_view amountText)
{
    rewards.emplace_back(icon, amountText);
}

void FakeOutlets::ReportPurchase(std::string_view productID, bool isFree)
{
    // Throws before recording, so a failed report leaves no entry in purchases.
    if (analyticsThrows)
        throw std::runtime_error("the analytics service is down");
    purchases.push_back({std::string(productID), isFree});
}

LogicWorld::LogicWorld()
{
    // Maps each class to its parent, so a TruckNpc is also an Npc.
    m_Classes = {
        {"world", ""},
        {"scene", ""},
        {"player", ""},
        {"MainPlayer", "player"},
        {"Npc", ""},
        {"EmployeeNpc", "Npc"},
        {"TruckNpc", "Npc"},
        {"Building", ""},
        {"Home", "Building"},
        {"TrashCan", "Building"},
        {"ForkliftFactory", "Building"},
        {"ParkingSpace", "Building"},
        {"Deliciousness", "Building"},
        {"CoinsFactory", "Building"},
        {"Factory", "Building"},
        {"Thing", ""},
    };
    ConnectOutlets();
}

void LogicWorld::TearDown()
{
    StopWorld();
}

void LogicWorld::ConnectOutlets()
{
    const std::string settings(Brell::SerializeHelper::CipherSettingsPath);
    // Copies the settings from the real content into the test's own folder.
    m_Folder.Write("data/Res/" + settings, Brell::AsText(Brell::Helper::ReadFile(SourcePath("content/" + settings))));
    Brell::LogicLinks& links = Brell::LogicLinks::Get();
    // These are plain pointers to a member, so they are valid only while this world exists.
    links.ui = &m_Outlets;
    links.worldLabels = &m_Outlets;
    links.shopScreens = &m_Outlets;
    links.analytics = &m_Outlets;
}

void LogicWorld::StartLogic(std::vector<ILogicModule*> modules, std::function<void()> init)
{
    StartWorld(std::move(modules), std::move(init));
}

void LogicWorld::Relaunch()
{
    StopWorld();
    RestartEngine();
    // Cleared after the world has stopped, so nothing recorded during shutdown is carried into the
    // next run. Assigning keeps the object's address.
    m_Outlets = {};
    ConnectOutlets();
}

ObjectID LogicWorld::CreateBuilding(int uid, std::string_view script, std::string_view saved, Engine::Vec3 position)
{
    // Buildings have 3 as the first id part and the UID as the second; the UID as text is also
    // passed as the config id.
    const ObjectID created = kernel().CreateObject(ObjectID(3, static_cast<std::uint32_t>(uid)), script,
                                                   std::to_string(uid), VarList::empty(), saved);
    kernel().PlaceTo(created, position.x, position.y, position.z, 0);
    return created;
}

} // namespace Testing
