/*
 * Turns a language-change command into a new read of the language table, carried by a global
 * coroutine whose end refreshes the labels.
 */
#include "app/LanguageModule.h"

#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "tables/I18nModule.h"
#include "tables/core/TableMgr.h"
#include "tables/game/TDLanguage.h"
#include "ui/Localizer.h"

namespace Brell {

void LanguageModule::OnInit()
{
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnLanguageChange, {this, &LanguageModule::OnLanguageChange});
}

void LanguageModule::SwitchLanguage(std::string_view)
{
    // The prefix is read now, so it must already be the new language's.
    std::vector<TDTableMetaData> tables{TDLanguageTable::GetMetaData(I18nModule::S().langugePrefix())};
    // The callback holds this module, which must still exist when the read ends.
    KernelExtend::StartCoroutineGlobal(
        TableMgr::S().PreReadCoroutine(std::move(tables), [this] { OnLanguageSwitchLoadFinish(); }));
}

void LanguageModule::OnLanguageSwitchLoadFinish()
{
    // Labels come first, so the command's listeners find them refreshed.
    Localizer::RefreshAll();
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnLanguageTableSwitchFinish);
    DruneEngine::Debugger::LogInfo("OnLanguageSwitchLoadFinish.");
}

} // namespace Brell
