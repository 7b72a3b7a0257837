#pragma once

namespace DruneEngine {

// The registration stage in force. Hooks remember theirs, so that those of the script stage can be dropped as a group.
enum class InitStage { None, LogicInit, LuaInit };

} // namespace DruneEngine
