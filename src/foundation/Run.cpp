#include "foundation/Run.h"

#include "foundation/Names.h"
#include "kernel/log/Debugger.h"

#include <stdexcept>

namespace Brell {

void ERunner::ThrowNullCallback()
{
    throw std::invalid_argument("null reference: the callback is empty");
}

void ERunner::LogFailure(const std::exception_ptr& except)
{
    DruneEngine::Debugger::LogError(DescribeException(except));
}

std::string DescribeException(const std::exception_ptr& except)
{
    try {
        if (except)
            std::rethrow_exception(except);
        return {};
    } catch (const std::exception& error) {
        return FullTypeName(typeid(error)) + ": " + error.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

} // namespace Brell
