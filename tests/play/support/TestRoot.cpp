/*
 * Builds a template from the testing nodes and provides it under the resource path that
 * Brell::UIRoot names.
 */
#include "play/support/TestRoot.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "ui/UIRoot.h"
#include "ui/support/UIWorld.h"

namespace Play {

void ProvideUIRoot()
{
    Engine::Resources::Provide(Brell::UIRoot::ResourcePath, Testing::MakeTemplate("UIRoot", Testing::UIRootNodes()));
}

} // namespace Play
