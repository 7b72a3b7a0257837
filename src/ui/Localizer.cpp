/*
 * Writes the text of a language key into the label on the same node, on each key change, enable,
 * disable and RefreshAll.
 */
#include "ui/Localizer.h"

#include "engine/scene/Node.h"
#include "tables/game/TDLanguage.h"
#include "ui/UIRoot.h"

namespace Brell {

void Localizer::Describe(Engine::Fields<Localizer>& fields)
{
    fields.Add("m_Key", &Localizer::m_Key);
}

void Localizer::SetKey(std::string key)
{
    m_Key = std::move(key);
    UpdateUI();
}

void Localizer::OnAwake()
{
    m_Label = node().GetComponent<Engine::Label>();
    UpdateUI();
}

void Localizer::UpdateUI()
{
    // SetKey can arrive before OnAwake has looked the label up.
    if (!m_Label)
        m_Label = node().GetComponent<Engine::Label>();
    // An empty key blanks the label without a table lookup.
    if (Engine::Label* label = m_Label.get())
        label->SetText(m_Key.empty() ? std::string() : TDLanguageTable::Get(m_Key));
}

void Localizer::RefreshAll()
{
    UIRoot* const root = UIRoot::S();
    if (!root)
        return;
    // Handles are gathered first, so one destroyed during the updates is skipped.
    std::vector<Base::Handle<Localizer>> all;
    for (Localizer* localizer : root->node().GetComponentsInChildren<Localizer>(Engine::Inactive::Include))
        all.emplace_back(localizer);
    for (const Base::Handle<Localizer>& localizer : all) {
        if (Localizer* alive = localizer.get())
            alive->UpdateUI();
    }
}

} // namespace Brell
