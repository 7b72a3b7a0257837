#pragma once

#include "engine/physics/Collider.h"
#include "shell/GOComponentBase.h"

#include <string_view>

namespace Engine {
class Node;
}

namespace Brell {

class BuildingModule;
class DataBaseModule;
class ItemStackArea;

// What a building's payments pile up to in the world, until the player walks onto the pile and collects it all. The
// amounts are properties of the building that the rules write; these components show them and pay them out.
class MoneyAreaBase : public GOComponentBase {
public:
    void Reset2Cache() override;

protected:
    // One pile: where it stands under the building's controller, what it shows and which properties it reads.
    struct PileKind {
        std::string_view path;
        std::string_view currency;
        std::string_view countProp;
        std::string_view valueProp;
        int modelsPerStep;
        int extraID;
    };

    void TakeModules();
    // The pile under the controller; logs `missing` and gives null when there is none.
    ItemStackArea* FindPile(std::string_view path, std::string_view missing);
    // The pile's trigger, when it has one, calls `collect` for the colliders that enter.
    void WireTrigger(ItemStackArea* pile, Base::Delegate<void(Engine::Collider&)> collect);
    // The count bubble while the building is activated and the amount is above 0.
    void RefreshValue(ItemStackArea* pile, const PileKind& kind);
    // newCount × step models, those above oldCount × step jumping in from the building.
    void Draw(ItemStackArea* pile, const PileKind& kind, int newCount, int oldCount);
    // Pays the pile's amount and sets both properties back to 0, the count last; false when the count is 0.
    bool Collect(ItemStackArea* pile, const PileKind& kind, std::string_view source);

    DataBaseModule* m_DataBaseModule = nullptr;
    BuildingModule* m_BuildingModule = nullptr;
    Base::Handle<Engine::Node> m_SelfTran;
};

// The coin and gem piles of a parking space, filled by the trucks' payments.
class GOCParkingMoneyArea final : public MoneyAreaBase {
public:
    static const PileKind Coins;
    static const PileKind Gems;

    ItemStackArea* coinsPile() const { return m_CoinsStackRoot.get(); }
    ItemStackArea* gemsPile() const { return m_GemsStackRoot.get(); }

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnEnable() override;

private:
    void OnCoinsCountChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                             const DruneEngine::IVarList& args);
    void OnGemsCountChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                            const DruneEngine::IVarList& args);
    void OnBuildingUnlock(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnEnterPile(Engine::Collider& other);

    Base::Handle<ItemStackArea> m_CoinsStackRoot;
    Base::Handle<ItemStackArea> m_GemsStackRoot;
};

// The coin pile of a coins factory, filled by its output steps.
class GOCCoinsFactoryMoneyArea final : public MoneyAreaBase {
public:
    static const PileKind Coins;

    ItemStackArea* coinsPile() const { return m_CoinsStackRoot.get(); }
    // The bubble, and the pile drawn from the output steps; on `isInit` without a jump.
    void Refresh(bool isInit);

    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnEnable() override;

private:
    void OnOutputChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuildingUnlock(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnEnterPile(Engine::Collider& other);

    Base::Handle<ItemStackArea> m_CoinsStackRoot;
};

} // namespace Brell
