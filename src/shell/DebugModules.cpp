/*
 * Holds two kernel modules. One waits for the launch-finished broadcast and then sets the log
 * level; the other splits a typed command line and passes the rest of the line to the handler
 * registered under its first word, doing nothing more when there is none.
 */
#include "shell/DebugModules.h"

#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "tables/Define.h"

namespace Brell {

using DruneEngine::Debugger;
using DruneEngine::LogLevel;

void DebugModule::OnInit()
{
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnLaunchFinished, {this, &DebugModule::OnLaunchFinished});
}

void DebugModule::OnLaunchFinished(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    Debugger::SetLogLevel(Define::ENGINE_EDITOR ? LogLevel::Max : LogLevel::Info);
}

GMModule::Split GMModule::SplitCommand(std::string_view command)
{
    const std::size_t blank = command.find(' ');
    if (blank == std::string_view::npos)
        return {std::string(command), {}};
    // Just the first blank is dropped, so "add 5 7" gives the name "add" and the parameter "5 7".
    // A line that starts with a blank has an empty name.
    return {std::string(command.substr(0, blank)), std::string(command.substr(blank + 1))};
}

void GMModule::ProcessCommand(std::string_view command)
{
    lastCommand = command;
    const Split split = SplitCommand(command);
    if (const auto found = m_Processes.find(split.name); found != m_Processes.end())
        found->second(split.parameter);
}

void GMModule::OnInit()
{
    m_DataBaseModule = m_Kernel->GetModule("Brell::DataBaseModule");
    RegisterProcesses();
}

} // namespace Brell
