#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Data.h"

namespace Engine {

// A zip archive open for reading. Entries go by their full name ("assets/config/item.xc"), ignoring letter case. An
// open package may be read from any number of threads at once.
class Package {
public:
    // Null, with a log line, when the file is missing or no zip.
    static std::shared_ptr<Package> Open(const std::string& path);
    // The one at Paths::packageFile(), opened on first use; silently null when there is no such file. Main thread only.
    static std::shared_ptr<Package> Shipped();

    ~Package();

    bool Contains(std::string_view entry) const;
    // Nothing for a missing entry, and, with a log line, for a damaged one.
    std::optional<Bytes> Read(std::string_view entry) const;
    std::vector<std::string> entries() const;

private:
    struct Archive;

    explicit Package(std::unique_ptr<Archive> archive);

    std::unique_ptr<Archive> m_Archive;
};

} // namespace Engine
