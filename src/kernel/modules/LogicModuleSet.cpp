/*
 * Registers logic modules and drives them one step at a time, handing each step to
 * CExceptionRunner as a pointer to member. AddModule fills an ordered module list, a name list
 * parallel to it, two lookup tables and two lists for the per-frame steps. Init and LuaInit go
 * through RunInitStage, which also publishes the stage and the current module's name; the other
 * steps go through RunStep.
 */
#include "kernel/modules/LogicModuleSet.h"

#include "kernel/log/CExceptionRunner.h"
#include "kernel/log/ClassName.h"
#include "kernel/values/VarList.h"

#include <algorithm>

namespace DruneEngine {

void LogicModuleSet::AddModule(ILogicModule& module)
{
    if (std::ranges::find(m_Modules, &module) != m_Modules.end())
        return;
    module.SetKernel(&m_Kernel);
    m_Modules.push_back(&module);
    // The names must grow in step with m_Modules, as RunInitStage and Dump read both lists with
    // one index.
    m_ModuleNames.push_back(ClassName(typeid(module)));
    m_NameDict[m_ModuleNames.back()] = &module;
    m_TypeDict[typeid(module)] = &module;
    if (HasStep(module.steps(), ModuleStep::Update))
        m_UpdateModules.push_back(&module);
    if (HasStep(module.steps(), ModuleStep::LateUpdate))
        m_LateUpdateModules.push_back(&module);
}

void LogicModuleSet::Init(std::span<ILogicModule* const> logicModules)
{
    for (ILogicModule* module : logicModules) {
        if (module)
            AddModule(*module);
    }
    RunInitStage(InitStage::LogicInit, &ILogicModule::Init);
}

void LogicModuleSet::Update()
{
    RunStep(m_UpdateModules, &ILogicModule::Update);
}

void LogicModuleSet::LateUpdate()
{
    RunStep(m_LateUpdateModules, &ILogicModule::LateUpdate);
}

void LogicModuleSet::Background()
{
    RunStep(m_Modules, &ILogicModule::Background);
}

void LogicModuleSet::Foreground()
{
    RunStep(m_Modules, &ILogicModule::Foreground);
}

void LogicModuleSet::Close()
{
    RunStep(m_Modules, &ILogicModule::Close);
}

void LogicModuleSet::Reset()
{
    RunStep(m_Modules, &ILogicModule::Reset);
}

void LogicModuleSet::LuaInit()
{
    RunInitStage(InitStage::LuaInit, &ILogicModule::LuaInit);
}

void LogicModuleSet::LuaClose()
{
    // m_InitStage differs from None just while RunInitStage is looping, so this refuses a close
    // that is called from inside a module's Init or LuaInit.
    if (m_InitStage != InitStage::None) {
        Debugger::LogErrorF("[LogicModuleSet:LuaClose]Can't close lua in init stage {0}",
                            m_InitStage == InitStage::LuaInit ? "LuaInit" : "LogicInit");
        return;
    }
    RunStep(m_Modules, &ILogicModule::LuaClose);
}

ILogicModule* LogicModuleSet::GetModule(std::type_index type) const
{
    const auto found = m_TypeDict.find(type);
    return found == m_TypeDict.end() ? nullptr : found->second;
}

ILogicModule* LogicModuleSet::GetModule(std::string_view name) const
{
    const auto found = m_NameDict.find(name);
    return found == m_NameDict.end() ? nullptr : found->second;
}

void LogicModuleSet::Dump(VarList& result) const
{
    for (std::size_t i = 0; i < m_Modules.size(); ++i) {
        if (const auto* dumpAble = dynamic_cast<const IDumpAble*>(m_Modules[i])) {
            result << "[Module]" << m_ModuleNames[i];
            dumpAble->Dump(result);
        }
    }
}

// The count is taken once, so a module added during a step first joins in on the next run.
void LogicModuleSet::RunStep(const std::vector<ILogicModule*>& modules, Step step)
{
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a step may add modules
    for (std::size_t i = 0, count = modules.size(); i < count; ++i)
        CExceptionRunner::Run(step, modules[i]);
}

void LogicModuleSet::RunInitStage(InitStage stage, Step step)
{
    m_InitStage = stage;
    // The size is read anew on each pass, so a module that another one adds from its Init is
    // initialised in the same stage: with three modules, one added by the second gets its turn at
    // index 3.
    for (std::size_t i = 0; i < m_Modules.size(); ++i) {
        m_CurrentInitModule = m_ModuleNames[i];
        CExceptionRunner::Run(step, m_Modules[i]);
        m_CurrentInitModule.clear();
    }
    m_InitStage = InitStage::None;
}

} // namespace DruneEngine
