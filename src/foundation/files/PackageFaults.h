#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a run found wrong with its own package: a table that does not read, a file that is missing, a row that the
// save needs and the package lacks. A run that could not read its package must not write its save, whose place it
// would take with less than was loaded; the launcher connects these reports to the save for that.
//
// Main thread only.
namespace Brell::PackageFaults {

// Logs the reason as an error and passes it to the listener; a reason already reported is left out.
void Report(std::string reason);

// The listener hears every report, those made before it was set first. One listener; a new one replaces it.
void Listen(std::function<void(std::string_view reason)> listener);

// Every report of the run, in order.
const std::vector<std::string>& reports();

} // namespace Brell::PackageFaults
