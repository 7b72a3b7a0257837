#pragma once

#include "screens/ScreenDeclarations.h"

namespace Brell {

// Every engineer of the game, in two groups: those the player owns and those still to be recruited, each card
// opening the engineer's upgrade panel. Opened without arguments.
class EngineerPanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<EngineerPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

private:
    void OnRefreshAll(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshGroup(const std::vector<std::string>& ids, bool owned, const Base::Handle<Engine::Node>& total,
                      const Base::Handle<Engine::Node>& root, const Base::Handle<Engine::Label>& count);

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Node> m_PageRoot;
    Base::Handle<Engine::Node> m_WorkingTotalRoot;
    Base::Handle<Engine::Node> m_WorkingRoot;
    Base::Handle<Engine::Label> m_WorkingCount;
    Base::Handle<Engine::Node> m_UnownTotalRoot;
    Base::Handle<Engine::Node> m_UnownRoot;
    Base::Handle<Engine::Label> m_UnwonCount;

    EngineerModule* m_EngineerModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    std::vector<std::string> m_WorkDataList;
    std::vector<std::string> m_UnownDataList;
};

} // namespace Brell
