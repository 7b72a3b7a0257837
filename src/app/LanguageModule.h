#pragma once

#include "kernel/hooks/CallBacks.h"
#include "kernel/modules/ILogicModule.h"

#include <string_view>

namespace Brell {

// Reads the language table again when the interface language changes, then refreshes every localized label and
// announces OnLanguageTableSwitchFinish.
class LanguageModule final : public DruneEngine::ILogicModule {
public:
    // Reads the table of the present prefix; the text is not used.
    void SwitchLanguage(std::string_view = {});

protected:
    void OnInit() override;

private:
    void OnLanguageChange(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
    {
        SwitchLanguage();
    }
    void OnLanguageSwitchLoadFinish();
};

} // namespace Brell
