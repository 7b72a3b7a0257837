/*
 * Loads the test's content folder, runs the standard pipeline over it and returns the faults of
 * loading before those of the build.
 */
#include "packer/support/ContentFolderTest.h"

namespace Testing {

ContentFolderTest::ContentFolderTest()
{
    Pack::RegisterContentClasses(m_Registry);
}

std::string ContentFolderTest::Pack()
{
    Pack::Diagnostics loading;
    m_Content.Load(m_Folder.path() / "content", loading);
    // Kept as a member so a test can read the packed result afterwards.
    m_Build = std::make_unique<Pack::Build>(m_Content, m_Registry);
    Pack::Run(Pack::StandardPipeline(), *m_Build);
    std::string faults;
    for (const auto& lines : {loading.lines(), m_Build->diagnostics().lines()}) {
        for (const std::string& line : lines)
            faults += line + "\n";
    }
    return faults;
}

} // namespace Testing
