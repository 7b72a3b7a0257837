#pragma once

#include "base/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// Takes the log's place while it lives, and keeps every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // The error and exception lines.
    std::vector<std::string> errors() const;

    // How many lines hold this text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Errors;
    Base::Log::Sink m_Previous;
};

} // namespace Testing
