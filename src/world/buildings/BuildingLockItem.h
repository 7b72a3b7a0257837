#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Label;
class SpriteRenderer;
class Atlas;
} // namespace Engine

namespace Brell {

// One cost icon of a pay-to-unlock area: the item's icon and the amount still to pay.
class BuildingLockItem : public Engine::Component {
public:
    // "m_IconAtlas", "m_TxtVal", "m_SprIcon".
    static void Describe(Engine::Fields<BuildingLockItem>& fields);

    // The item's icon from the atlas, then the amount.
    void SetItem(std::int64_t count, std::string_view itemID);
    // A green 0 once nothing is left, else the short form of the amount.
    void SetItemNum(std::int64_t count);

    const std::string& text() const { return m_Text; }

private:
    std::shared_ptr<const Engine::Atlas> m_IconAtlas;
    Base::Handle<Engine::Label> m_TxtVal;
    Base::Handle<Engine::SpriteRenderer> m_SprIcon;
    std::string m_Text;
};

} // namespace Brell
