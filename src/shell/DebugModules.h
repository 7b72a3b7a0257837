#pragma once

#include "base/Text.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/TLogicModule.h"

#include <functional>
#include <string>
#include <string_view>

namespace Brell {

// Lowers the log level to info once the application has launched, outside the editor.
class DebugModule final : public DruneEngine::ILogicModule {
protected:
    void OnInit() override;

private:
    void OnLaunchFinished(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);
};

// Dispatches the developer command lines of the GM screen to named handlers. The game registers none.
class GMModule final : public DruneEngine::ILogicModule {
public:
    using Process = std::function<void(const std::string& parameter)>;

    struct Split {
        std::string name;
        std::string parameter;
    };

    // The name is the text before the first blank, the parameter all the text after it.
    static Split SplitCommand(std::string_view command);

    // Runs the handler of the line's name, if any; the line is kept as lastCommand either way.
    void ProcessCommand(std::string_view command);

    std::string lastCommand;

protected:
    void OnInit() override;

private:
    void RegisterProcesses() {}

    Base::StringMap<Process> m_Processes;
    // The currency module, for the handlers; null until the game has one.
    DruneEngine::ILogicModule* m_DataBaseModule = nullptr;
};

// Whether the tutorial guide is done: this game has none. The list holds an instance of its own, reached through the
// kernel.
class GuideModule final : public DruneEngine::TLogicModule<GuideModule> {
public:
    bool GuideIsFinish() const { return true; }
};

} // namespace Brell
