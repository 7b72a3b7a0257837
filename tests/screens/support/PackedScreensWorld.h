#pragma once

#include "ui/AbstractPage.h"
#include "ui/support/PackedUI.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace Engine {
class Window;
}

namespace Testing {

// The packed screens in an off-screen window of 1600 x 900 over a grass-green yard, with the screens' classes known.
class PackedScreensWorld : public PackedUIWorld {
protected:
    PackedScreensWorld();
    ~PackedScreensWorld() override;

    // Kernel classes by (name, parent), for the objects a test makes.
    void AddClasses(std::initializer_list<std::pair<std::string, std::string>> classes);
    // The package's tables by (table, file name without folder and extension), and the English language table.
    static void LoadPackedTables(std::initializer_list<std::pair<Brell::TDTableMetaData, std::string>> tables);

    // Saved when TIMBERYARD_SHOTS names a folder, for a person to look at.
    void Shoot(const std::string& name);
    // Nothing tappable under 88 canvas units, no shown text under 26, no key shown as it stands, no picture missing;
    // no number broken over lines, no text out of its place, over another or at the screen's side; every button that
    // shows clicks.
    static void ExpectReadable(const Brell::AbstractPanel& panel);

    std::unique_ptr<Engine::Window> m_Window;
};

} // namespace Testing
