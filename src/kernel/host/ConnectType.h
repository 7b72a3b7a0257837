#pragma once

namespace DruneEngine {

// How a login relates to an earlier session. The numbers travel on the wire.
enum class ConnectType { New, Reconnect, Confirm };

} // namespace DruneEngine
