#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace Brell {

// On the cash box's model: while the player stands in its trigger, the cash-box bubble floats above it, and a tap
// on the bubble opens the reward. The bubble is taken on the first entry, kept for the next ones and destroyed with
// the box.
class CashBoxController final : public Engine::Component {
public:
    Engine::Node* cashBoxDesc() const { return m_CashBoxDesc.get(); }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    void OnHidden();

    Base::Handle<Engine::Node> m_CashBoxDesc;
};

} // namespace Brell
