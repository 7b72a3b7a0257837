#pragma once

#include "foundation/UIID.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

// What a panel class loads besides its own template: the asset names of its atlases, fonts and cell templates.
using PrepareResource = std::function<std::vector<std::string>()>;

// One element that the UI can load: its template, whether one instance runs at a time, and how closed instances are
// kept for reuse.
class UIData {
public:
    UIData(std::string name, UIID uiID, PrepareResource prepare = {}, int cacheCount = 0, bool singleton = true);
    virtual ~UIData() = default;

    // A panel's "Folder/Template", an assist row's template name, an inner page's "Main:Nested".
    const std::string& name() const { return m_Name; }
    UIID uiID() const { return m_UIID; }
    // Empty for a row without a class of its own.
    const PrepareResource& prepareResource() const { return m_PrepareResource; }
    // Above 0 keeps a closed instance for reuse; the number sets no limit.
    int cacheCount() const { return m_CacheCount; }
    bool isSingleton() const { return m_IsSingleton; }

    // The full resource name of the template; empty for a row without one.
    virtual std::string fullPath() const { return {}; }

protected:
    std::string m_Name;
    UIID m_UIID;
    PrepareResource m_PrepareResource;
    int m_CacheCount;
    bool m_IsSingleton;
};

// A panel or page with a template of its own, found by the last part of its name.
class PanelUIData : public UIData {
public:
    using UIData::UIData;
    std::string fullPath() const override;
};

// A reusable template that is no panel: never kept, never single.
class AssistUIData final : public PanelUIData {
public:
    AssistUIData(std::string name, UIID uiID, PrepareResource prepare = {});
};

// A page nested inside a panel's template; it has no template of its own.
class InnerPageData final : public PanelUIData {
public:
    InnerPageData(std::string name, UIID uiID) : PanelUIData(std::move(name), uiID) {}
    std::string fullPath() const override;
};

// The rows of every element the UI can load, by id and by name key. Filled once when the UI starts, and by the inner
// pages of panels as they are first created; never emptied but by the statics' reset. Main thread only.
namespace UIDataTable {

using Row = std::shared_ptr<const UIData>;

void InitUIDataTable();
void AddPanelData(UIID uiID, PrepareResource prepare, std::string name, bool singleton, int cacheCount);
void AddAssistData(UIID uiID, std::string name, PrepareResource prepare = {});
// Refuses, with a warning, a second row of an id or of a name key.
void Add(Row row);
// Gives the next free id above InnerPageBegin to a new inner page of that name. Null when the name is taken.
Row AddInnerPageData(std::string name);
bool Remove(UIID uiID);

std::string_view GetShortName(std::string_view name);
// The key under which GetByName finds a row: the member name for ids up to EngineerUpgradePanel, else the short name.
std::string NameKeyOf(const UIData& row);
Row Get(UIID uiID);
Row GetByName(std::string_view name);
UIID PanelName2UIID(std::string_view name);
std::string GetFullPathByUIID(UIID uiID);

} // namespace UIDataTable

// The member name of an id, or its number.
std::string UIIDName(UIID uiID);

} // namespace Brell
