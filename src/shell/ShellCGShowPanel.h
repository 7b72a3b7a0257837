#pragma once

#include "engine/scene/Component.h"

namespace Brell {

// The start-up picture, shown from the launch until the first scene switch begins. It says where it was made.
class ShellCGShowPanel final : public Engine::Component {
public:
    static void Describe(Engine::Fields<ShellCGShowPanel>&) {}

private:
    void OnAwake() override;
};

} // namespace Brell
