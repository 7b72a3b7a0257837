#pragma once

// What the declaration of a screen needs: handles and ids, the page base, and the controls and modules it names.

#include "base/Handle.h"
#include "kernel/values/ObjectID.h"
#include "ui/AbstractPage.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
} // namespace Engine

namespace Brell {
class BuildingModule;
class DataBaseModule;
class EngineerModule;
class RoleModule;
} // namespace Brell
