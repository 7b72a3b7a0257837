#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Brell {

// An element that the back key (Escape on a desktop) would click or close: while enabled, its node is listed, newest
// last. Nothing in this game acts on the key, so the list is kept for whoever does.
class EscItem : public Engine::Component {
public:
    static void Describe(Engine::Fields<EscItem>& fields);

    // The nodes of the enabled items, in the order they were enabled; each at most once.
    static std::vector<Engine::Node*> allItems();
    // Some listed item must keep the back key from quitting the application.
    static bool isHoldEsc();

    bool holdsEsc() const { return m_HoldEsc; }
    void SetHoldEsc(bool hold) { m_HoldEsc = hold; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_HoldEsc = false;
};

} // namespace Brell
