#pragma once

#include "support/TempFolder.h"

namespace Testing {

// An empty writable folder for the game. It holds the shipped save cipher settings, so saving needs no package.
class GameFolder : public TempFolder {
public:
    GameFolder();
};

} // namespace Testing
