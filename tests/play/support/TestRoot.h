#pragma once

namespace Play {

// Puts a UI root in place of the package's, for tests whose package has none.
void ProvideUIRoot();

} // namespace Play
