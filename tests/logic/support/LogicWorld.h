#pragma once

#include "logic/LogicLinks.h"
#include "shell/support/ShellWorld.h"

#include <string>
#include <vector>

namespace Testing {

// The outlets of the rules, which keep what they were asked to show.
class FakeOutlets : public Brell::IGameUI,
                    public Brell::IWorldLabels,
                    public Brell::IShopScreens,
                    public Brell::IAnalytics {
public:
    struct Opened {
        Brell::GamePanel panel;
        DruneEngine::ObjectID argument;
    };
    struct Confirm {
        std::string text;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
    };
    struct Reported {
        std::string productID;
        bool isFree = false;
    };

    std::vector<Opened> panels;
    std::vector<std::string> messages;
    std::vector<Confirm> confirms;
    // Title and text of each.
    std::vector<std::pair<std::string, std::string>> notices;
    std::vector<DruneEngine::ObjectID> headLabels;
    std::vector<std::pair<std::string, std::string>> rewards;
    std::vector<Reported> purchases;
    bool analyticsThrows = false;

    void OpenPanel(Brell::GamePanel panel, const DruneEngine::IVarList& args) override;
    void ShowMessage(std::string_view text) override;
    void ShowGetItem(std::string_view text, std::string_view itemID, std::int64_t amount) override;
    void ShowConfirm(std::string_view title, std::string_view text, std::function<void()> onConfirm,
                     std::function<void()> onCancel) override;
    void ShowNotice(std::string_view title, std::string_view text) override { notices.emplace_back(title, text); }

    void ShowBuildingHead(DruneEngine::ObjectID building, Engine::Vec3 position) override;
    void ShowTruckDesc(DruneEngine::ObjectID, Engine::Vec3) override {}
    void RefreshTruckDesc(DruneEngine::ObjectID) override {}
    void HideTruckDesc(DruneEngine::ObjectID) override {}
    void ShowUpgradeDesc(DruneEngine::ObjectID, int, Engine::Vec3) override {}
    void HideUpgradeDesc(DruneEngine::ObjectID) override {}
    void PopupItem(Engine::Vec3, std::string_view, std::int64_t, float) override {}
    void PushTruckOrder(bool, std::string_view, std::int64_t, std::span<const Brell::ItemGroup>) override {}

    void ShowReward(std::string_view icon, std::string_view amountText) override;
    void ReportPurchase(std::string_view productID, bool isFree) override;
};

// The shell's world with the logic classes of the yard and a data folder that can hold saves. The outlets are
// connected to fakes.
class LogicWorld : public ShellWorld {
protected:
    LogicWorld();
    // Closes the world while the modules that a test owns still live.
    void TearDown() override;

    // Starts the world with the modules; each is the singleton that the launcher would list. `init` runs where hooks
    // may be registered.
    void StartLogic(std::vector<DruneEngine::ILogicModule*> modules, std::function<void()> init = {});
    // Closes the world, ends the run as if the process ended, and starts the engine again over the same folder.
    // Modules, tables and outlets are new afterwards.
    void Relaunch();

    // Creates a building object (3, uid) of that class with its saved text and places it.
    DruneEngine::ObjectID CreateBuilding(int uid, std::string_view script, std::string_view saved = {},
                                         Engine::Vec3 position = Engine::Vec3(0));

    // The save folder's files.
    std::filesystem::path saveFolder() const { return m_Folder.path() / "data" / "cache"; }

    FakeOutlets m_Outlets;

private:
    void ConnectOutlets();
};

} // namespace Testing
