#pragma once

#include <memory>
#include <string>

#include "engine/core/Registry.h"
#include "engine/support/EngineTest.h"
#include "pack/Packer.h"

namespace Testing {

// An engine test with a content folder of its own, which it packs with the game's content classes.
class ContentFolderTest : public EngineTest {
protected:
    ContentFolderTest();

    // Packs "content" of the test's folder; the faults, one a line, or empty.
    std::string Pack();

    Engine::Registry m_Registry;
    Pack::Content m_Content;
    std::unique_ptr<Pack::Build> m_Build;
};

} // namespace Testing
