#pragma once

#include "base/Handle.h"
#include "kernel/values/ObjectID.h"
#include "ui/AbstractPage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Engine {
class Label;
class Node;
} // namespace Engine

namespace Brell {

class BuildingModule;
class DataBaseModule;

// The currency bar: a cell per currency with its icon and short count, and the automatic cash income. A cell opens
// the shop at that currency's section once the pub is activated. Redraws once a run of changes has gone quiet.
class CurrencyPage final : public AbstractPage {
public:
    static constexpr float RefreshDelay = 0.1f;

    static void Describe(Engine::Fields<CurrencyPage>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void SetInfo(std::string_view itemIDInfoStr);
    void Refresh();

    const std::vector<std::string>& itemIDs() const { return m_ItemIDs; }

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnRefresh(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnEachStageOutputCashPropChanged(ObjectID, ObjectID, const DruneEngine::IVarList&);
    void OnUpdate() override;

    void RefreshAutoCashText();
    void RefreshCurrencyArea();
    void OnCurrencyCellUpdate(Engine::Node& root, int index);

    Base::Handle<Engine::Node> m_CurrencyRoot;
    Base::Handle<Engine::Node> m_CurrencyTemplate;
    Base::Handle<Engine::Label> m_TimeAddCashText;

    std::vector<std::string> m_ItemIDs;
    DataBaseModule* m_DataBaseModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
    // The game time of the last change that waits for its redraw.
    std::optional<double> m_RefreshFlag;
};

} // namespace Brell
