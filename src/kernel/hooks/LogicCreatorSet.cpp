/*
 * Builds the tree of logic classes from a flat list and finds classes by name or creation index.
 * AddClasses feeds Create in repeated passes, so that parents may come after their children.
 * Create keeps the owning vector and the name map in step; the map's plain pointers survive growth
 * of the vector because each creator has its own heap allocation.
 */
#include "kernel/hooks/LogicCreatorSet.h"

#include "kernel/log/Debugger.h"
#include "kernel/values/VarList.h"

namespace DruneEngine {

namespace {

void ReportLeftOut(std::span<const LogicClassData* const> classes)
{
    std::string names;
    for (const LogicClassData* data : classes)
        names += (names.empty() ? "" : ", ") + data->name;
    Debugger::LogErrorF("[LogicCreatorSet:AddClasses]left out classes with a repeated name or a missing parent: {0}",
                        names);
}

} // namespace

bool LogicCreatorSet::AddClasses(std::span<const LogicClassData> classDatas)
{
    std::vector<const LogicClassData*> waiting;
    for (const LogicClassData& data : classDatas) {
        // Names known from earlier calls are skipped silently. A name repeated within this list
        // passes here twice, and its second entry ends up in the error report.
        if (!Find(data.name))
            waiting.push_back(&data);
    }

    // Each pass creates the classes whose parent exists by then. For C under B under A, listed as
    // C, B, A, the first pass creates A, the second B, the third C.
    while (!waiting.empty()) {
        std::vector<const LogicClassData*> refused;
        for (const LogicClassData* data : waiting) {
            if (!Create(data->name, data->parent))
                refused.push_back(data);
        }
        // A pass that created nothing would repeat forever. Classes that name each other as parent
        // end here too.
        if (refused.size() == waiting.size()) {
            ReportLeftOut(refused);
            break;
        }
        waiting = std::move(refused);
    }
    return true;
}

bool LogicCreatorSet::Create(std::string_view name, std::string_view parentName)
{
    CLogicCreator* parent = parentName.empty() ? nullptr : GetCreator(parentName);
    // Tested before anything changes, so a refusal leaves the set as it was.
    if (Find(name) || (!parentName.empty() && !parent))
        return false;

    CLogicCreator& creator = *m_Datas.emplace_back(std::make_unique<CLogicCreator>(std::string(name)));
    m_NameIndeies.emplace(name, &creator);
    if (parent)
        parent->AddChild(creator);
    return true;
}

CLogicCreator* LogicCreatorSet::GetCreator(std::string_view name) const
{
    const auto found = m_NameIndeies.find(name);
    return found == m_NameIndeies.end() ? nullptr : found->second;
}

CLogicCreator* LogicCreatorSet::GetCreatorByIndex(int index) const
{
    return index >= 0 && index < count() ? m_Datas[static_cast<std::size_t>(index)].get() : nullptr;
}

void LogicCreatorSet::RemoveStageHooks(InitStage initStage)
{
    for (const auto& creator : m_Datas)
        creator->RemoveStageHooks(initStage);
}

void LogicCreatorSet::Dump(VarList& result) const
{
    result << "LogicCreator Count:" << count();
    for (const auto& creator : m_Datas)
        creator->Dump(result);
}

} // namespace DruneEngine
