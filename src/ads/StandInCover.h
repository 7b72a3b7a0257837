#pragma once

#include "base/Handle.h"

#include <functional>

namespace Engine {
class Node;
}

namespace Brell {

// What the mediation stand-in shows for an ad: a plain cover above every canvas that takes all input, says that it
// stands in for an ad, and has a close button. Nothing is drawn while the game has no UI root.
class StandInCover {
public:
    StandInCover() = default;
    StandInCover(const StandInCover&) = delete;
    StandInCover& operator=(const StandInCover&) = delete;
    ~StandInCover() { Hide(); }

    // `onClose` runs when the player presses the close button.
    void Show(std::function<void()> onClose);
    void Hide();
    bool isDrawn() const;
    Engine::Node* node() const;

private:
    Base::Handle<Engine::Node> m_Root;
};

} // namespace Brell
