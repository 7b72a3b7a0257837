#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Brell {

// Keeps its node's root across scene loads. Scenes and built-in templates place it; the UI root carries one.
class DontDestory final : public Engine::Component {
public:
    static void Describe(Engine::Fields<DontDestory>&) {}

    // The living nodes that carry one.
    static std::vector<Engine::Node*> allDontDestoryObjs();

private:
    void OnAwake() override;
    void OnDestroy() override;
};

} // namespace Brell
