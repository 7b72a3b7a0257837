/*
 * Holds one unowned pointer to the installed panel framework, null at first and replaced by each
 * SetPanels call.
 */
#include "app/Panels.h"

#include "base/Statics.h"

namespace Brell {

namespace {

struct PanelsState {
    IPanels* panels = nullptr;
};

constinit Base::Static<PanelsState> s_Panels;

} // namespace

IPanels* Panels()
{
    return s_Panels->panels;
}

void SetPanels(IPanels* panels)
{
    s_Panels->panels = panels;
}

} // namespace Brell
