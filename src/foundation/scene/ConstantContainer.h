#pragma once

#include "base/Text.h"
#include "engine/scene/Component.h"

namespace Brell {

// One node that outlives scene loads, with a named root below it for each system that parks nodes there.
class ConstantContainer final : public Engine::Component {
public:
    // Made on first use, and again after it was destroyed.
    static Engine::Node& GetRoot(std::string_view rootName);

    static Engine::Node& audiosRoot() { return GetRoot("[AudiosRoot]"); }
    static Engine::Node& poolRoot() { return GetRoot("[PoolRoot]"); }
    static Engine::Node& buildingAreaRoot() { return GetRoot("[BuildingAreaRoot]"); }

private:
    static ConstantContainer& instance();

    static inline Base::Handle<ConstantContainer> m_S;
    Base::StringMap<Base::Handle<Engine::Node>> m_RootDic;
};

} // namespace Brell
