// Expands compressed blocks as the network client does: bare blocks as list servers send them, and whole
// compressed messages with their id byte in front.

#include "Fuzzing.h"
#include "net/QuickLZ.h"

#include <cstdlib>
#include <stdexcept>

using namespace DruneEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    const auto [way, input] = Fuzzing::Choose({data, size}, 2);
    std::vector<std::uint8_t> out{1, 2, 3};
    try {
        if (way == 0) {
            // The size returned is what was appended.
            if (QuickLZ::Decompress(input, out) != out.size() - 3)
                std::abort();
        } else {
            static_cast<void>(QuickLZForDrune::headerLen(input));
            static_cast<void>(QuickLZForDrune::sizeDecompressed(input));
            QuickLZForDrune::decompress(input, out);
            if (out.empty() || out[0] != input[0])
                std::abort();
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
