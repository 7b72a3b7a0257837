// Reads "res/bundlelist.dat", which may come from the writable folder.

#include "Fuzzing.h"
#include "shell/res/BundleListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    try {
        static_cast<void>(Brell::BundleListFile::Read({data, size}));
    } catch (const Brell::BundleListError&) {
    }
    return 0;
}
