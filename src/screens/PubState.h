#pragma once

namespace DruneEngine {
class IKernel;
}

namespace Brell {

class BuildingModule;

// Whether the pub stands open in the yard. The screens offer what comes with it (engineers, the shop, the paid
// offers) only then; without a kernel or the building rules it is closed.
bool IsDeliciousnessActivated(DruneEngine::IKernel* kernel, BuildingModule* buildings);

} // namespace Brell
