/*
 * Binds each ObjectPropName's number to its property name when the module initialises, so the
 * kernel can look properties up by enum member.
 */
#include "shell/ObjectPropModule.h"

#include "kernel/IKernel.h"
#include "shell/ObjectPropName.h"

namespace Brell {

bool KernelExtend::BindPropIndex(DruneEngine::IKernel& kernel, ObjectPropName prop)
{
    return kernel.BindPropIndex(NameOf(prop), static_cast<int>(prop));
}

void ObjectPropModule::InitBindProps()
{
    // Runs from None (0) to IsDriving (13); Max (14) only ends the range.
    for (int index = 0; index < static_cast<int>(ObjectPropName::Max); ++index)
        KernelExtend::BindPropIndex(*m_Kernel, static_cast<ObjectPropName>(index));
}

} // namespace Brell
