#pragma once

#include "kernel/hooks/CallBacks.h"
#include "kernel/values/VarList.h"
#include "world/buildings/ItemStackArea.h"

#include <optional>
#include <string>

namespace Brell {

class BuildingModule;

class IStore {
public:
    virtual ~IStore() = default;

    virtual std::string itemID() const = 0;
    // Hidden units included.
    virtual int GetItemCount() const = 0;
    virtual bool IsExistFreeSpace() const = 0;
};

class IPutInStore : public virtual IStore {
public:
    // A unit put in hidden shows when ShowItem is called for it, or by itself 10 s later.
    virtual bool PutIn(std::string_view itemID, bool isShow) = 0;
    virtual bool ShowItem(std::string_view itemID) = 0;
};

class ITakeOutStore : public virtual IStore {
public:
    // The oldest unit's cells; with `checkShow` nothing while that unit is still hidden.
    virtual std::optional<DruneEngine::VarList> TakeOut(bool checkShow) = 0;
};

// One store record of a building ("In_Store_Rec_1", "In_Store_Rec_2" or "Out_Store_Rec") seen as a pile of its
// visible units, with the store operations of the building module.
class StoreMono : public ItemStackArea, public IPutInStore, public ITakeOutStore {
public:
    // The pile's fields, "m_ItemID" and "m_StoreRecName".
    static void Describe(Engine::Fields<StoreMono>& fields);

    // Binds the pile to the building and refreshes it.
    void SetInfo(DruneEngine::ObjectID building, std::string_view itemID);
    void SetStoreRecName(std::string_view record) { m_StoreRecName = record; }
    const std::string& storeRecName() const { return m_StoreRecName; }

    std::string itemID() const override { return m_ItemID; }
    int GetItemCount() const override;
    bool IsExistFreeSpace() const override;
    bool PutIn(std::string_view itemID, bool isShow) override;
    bool ShowItem(std::string_view itemID) override;
    std::optional<DruneEngine::VarList> TakeOut(bool checkShow) override;

    // The store bubble with the row count and the capacity, or hides it.
    void ShowCapacity(bool isShow, int storeID);
    // Shows as many models as the record has visible rows.
    void RefreshBagInfo();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BuildingModule* buildingModule() const;
    void OnStoreChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    DruneEngine::LogicEventCallBack listener() { return {this, &StoreMono::OnStoreChanged}; }

    std::string m_ItemID;
    std::string m_StoreRecName;
    // Taken from the kernel on first use.
    mutable BuildingModule* mm_BuildingModule = nullptr;
    DruneEngine::ObjectID m_Build;
    bool m_Listening = false;
};

} // namespace Brell
