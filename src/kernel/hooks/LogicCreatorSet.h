#pragma once

#include "base/Text.h"
#include "kernel/hooks/CLogicCreator.h"
#include "kernel/hooks/LogicClassData.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace DruneEngine {

// The logic classes of a world. A class is never removed; its index is its place in the order of creation.
class LogicCreatorSet final : public IDumpAble {
public:
    // Adds the classes that do not exist yet, in any order. A repeated name and a class whose parent never appears are
    // left out with an error. Always true.
    bool AddClasses(std::span<const LogicClassData> classDatas);
    // False when the name is taken or the parent, if one is named, does not exist.
    bool Create(std::string_view name, std::string_view parentName);
    bool AddClass(std::string_view name, std::string_view parentName) { return Create(name, parentName); }

    int count() const { return static_cast<int>(m_Datas.size()); }
    bool Find(std::string_view name) const { return m_NameIndeies.contains(name); }
    // Null when there is no such class.
    CLogicCreator* GetCreator(std::string_view name) const;
    CLogicCreator* GetCreatorByIndex(int index) const;

    void RemoveStageHooks(InitStage initStage);

    void Dump(VarList& result) const override;

private:
    std::vector<std::unique_ptr<CLogicCreator>> m_Datas;
    Base::StringMap<CLogicCreator*> m_NameIndeies;
};

} // namespace DruneEngine
