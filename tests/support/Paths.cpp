/*
 * Joins a relative path to a folder fixed at build time; an absolute argument would replace that
 * folder.
 */
#include "support/Paths.h"

namespace Testing {

std::filesystem::path SourcePath(std::string_view relative)
{
    return std::filesystem::path(SOURCE_FOLDER) / relative;
}

std::filesystem::path ProgramPath(std::string_view relative)
{
    return std::filesystem::path(PROGRAM_FOLDER) / relative;
}

} // namespace Testing
