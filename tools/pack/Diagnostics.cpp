/*
 * Formats places and faults as text and collects them for one run, keeping warnings unique.
 */
#include "pack/Diagnostics.h"

#include <algorithm>

#include "base/Format.h"

namespace Pack {

std::string Location::ToString() const
{
    return line > 0 ? Base::Format("{0}:{1}", file, line) : file;
}

// The base is built before the members, so `where` is read for the message before it is moved
// from.
ContentError::ContentError(Location where, const std::string& cause)
    : std::runtime_error(where.ToString() + ": " + cause), m_Where(std::move(where)), m_Cause(cause)
{}

void Diagnostics::Report(const Location& where, std::string_view cause)
{
    m_Lines.push_back(where.ToString() + ": " + std::string(cause));
}

void Diagnostics::Warn(std::string_view text)
{
    if (std::ranges::find(m_Warnings, text) == m_Warnings.end())
        m_Warnings.emplace_back(text);
}

} // namespace Pack
