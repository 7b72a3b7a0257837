/*
 * Fills one cost icon: SetItem picks the sprite through the item table and passes the amount to
 * SetItemNum, which can be called alone when only the number changes.
 */
#include "world/buildings/BuildingLockItem.h"

#include "engine/canvas/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/text/LongToShortHelper.h"
#include "tables/game/TDItem.h"

namespace Brell {

void BuildingLockItem::Describe(Engine::Fields<BuildingLockItem>& fields)
{
    fields.Add("m_IconAtlas", &BuildingLockItem::m_IconAtlas)
        .Add("m_TxtVal", &BuildingLockItem::m_TxtVal)
        .Add("m_SprIcon", &BuildingLockItem::m_SprIcon);
}

void BuildingLockItem::SetItem(std::int64_t count, std::string_view itemID)
{
    if (Engine::SpriteRenderer* icon = m_SprIcon.get()) {
        const TDItem* item = TDItemTable::GetData(itemID);
        const std::string name = item ? item->icon() : std::string();
        // An id without a table row looks up an empty name.
        icon->SetSprite(m_IconAtlas ? m_IconAtlas->GetSprite(name) : nullptr);
    }
    SetItemNum(count);
}

void BuildingLockItem::SetItemNum(std::int64_t count)
{
    // Zero and below both give the green 0, so a negative rest never shows a minus sign.
    m_Text = count <= 0 ? std::string("<color=green>0</color>")
                        : LongToShortHelper::Long2ShortStr(count, false, "", LongToShortHelper::ShortType::ShortLine);
    // The text is kept even without a label, so text() still answers.
    if (Engine::Label* label = m_TxtVal.get())
        label->SetText(m_Text);
}

} // namespace Brell
