#pragma once

#include "base/Text.h"
#include "kernel/IDumpAble.h"
#include "kernel/hooks/InitStage.h"
#include "kernel/modules/ILogicModule.h"

#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace DruneEngine {

// The world's registry and driver of logic modules. It does not own them.
class LogicModuleSet final : public IDumpAble {
public:
    explicit LogicModuleSet(IKernel& kernel) : m_Kernel(kernel) {}

    // A module that is already in the set is ignored. Lookups answer with the last one added of its class. Only the
    // steps that the module names when it is added are ever called for it.
    void AddModule(ILogicModule& module);

    // Each of these runs one step of every module, in registration order.
    void Init(std::span<ILogicModule* const> logicModules);
    void Update();
    void LateUpdate();
    void Background();
    void Foreground();
    void Close();
    void Reset();
    void LuaInit();
    void LuaClose();

    // By exact class, or by qualified class name ("Brell::BagModule"); null when there is none.
    ILogicModule* GetModule(std::type_index type) const;
    ILogicModule* GetModule(std::string_view name) const;
    const std::vector<ILogicModule*>& GetAllModule() const { return m_Modules; }

    // Name of the module whose initialisation is running; empty outside the registration window.
    const std::string& currentInitModule() const { return m_CurrentInitModule; }
    InitStage initStage() const { return m_InitStage; }

    void Dump(VarList& result) const override;

private:
    using Step = void (ILogicModule::*)();

    static void RunStep(const std::vector<ILogicModule*>& modules, Step step);
    void RunInitStage(InitStage stage, Step step);

    IKernel& m_Kernel;
    std::vector<ILogicModule*> m_Modules;
    std::vector<ILogicModule*> m_UpdateModules;
    std::vector<ILogicModule*> m_LateUpdateModules;
    std::vector<std::string> m_ModuleNames;
    Base::StringMap<ILogicModule*> m_NameDict;
    std::unordered_map<std::type_index, ILogicModule*> m_TypeDict;
    std::string m_CurrentInitModule;
    InitStage m_InitStage = InitStage::None;
};

} // namespace DruneEngine
