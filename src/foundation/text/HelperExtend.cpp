/*
 * Logs the format and the exception's message when SafeFormat fails, with a fixed text in place of
 * a stack trace.
 */
#include "foundation/text/HelperExtend.h"

#include "kernel/log/Debugger.h"

namespace Brell::HelperExtend {

void Detail::LogFormatError(std::string_view format, const std::exception& error)
{
    DruneEngine::Debugger::LogErrorF("[HelperExtend:SafeFormat] format: {0}, msg: {1}, stacktrace: {2}", format,
                                     error.what(), "(not available)");
}

} // namespace Brell::HelperExtend
