#pragma once

#include "base/Handle.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Brell {

// Shows the text of a language key in the label on its own node, again whenever it is enabled or disabled and after
// a language switch. A label that code fills must not carry one.
class Localizer : public Engine::Component {
public:
    static void Describe(Engine::Fields<Localizer>& fields);

    const std::string& key() const { return m_Key; }
    void SetKey(std::string key);
    void UpdateUI();

    // Every Localizer under the UI root, inactive ones included.
    static void RefreshAll();

protected:
    void OnAwake() override;
    void OnEnable() override { UpdateUI(); }
    void OnDisable() override { UpdateUI(); }

private:
    std::string m_Key = "None";
    Base::Handle<Engine::Label> m_Label;
};

// The same; templates use either.
class LocalizerForTMP_Text final : public Localizer {};

} // namespace Brell
