/*
 * Puts its own sink into the log from constructor to destructor and answers questions about the
 * lines that arrived. One mutex guards both lists, so a worker may log while a test reads its
 * copy.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace Testing {

LogCapture::LogCapture()
{
    m_Previous = Base::Log::SetSink([this](Base::Log::Kind kind, std::string_view text) {
        const std::scoped_lock lock(m_Mutex);
        m_Lines.emplace_back(text);
        if (kind >= Base::Log::Kind::Error)
            m_Errors.emplace_back(text);
    });
}

LogCapture::~LogCapture()
{
    // Nested captures must end in reverse order, since this puts back the sink found at the start.
    Base::Log::SetSink(std::move(m_Previous));
}

std::vector<std::string> LogCapture::lines() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Lines;
}

std::vector<std::string> LogCapture::errors() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Errors;
}

int LogCapture::Count(std::string_view text) const
{
    const std::scoped_lock lock(m_Mutex);
    return static_cast<int>(
        std::ranges::count_if(m_Lines, [&](const std::string& line) { return line.find(text) != line.npos; }));
}

void LogCapture::Clear()
{
    const std::scoped_lock lock(m_Mutex);
    m_Lines.clear();
    m_Errors.clear();
}

} // namespace Testing
