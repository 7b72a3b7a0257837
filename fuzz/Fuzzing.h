#pragma once

#include "base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// What every fuzzer shares. Each program defines LLVMFuzzerTestOneInput; a fault is a crash or a sanitizer report,
// never a documented exception or a log line, which are the readers' answers to damaged input.
namespace Fuzzing {

using Input = std::span<const std::uint8_t>;

// The readers log every fault they find; at fuzzing speed the lines would only slow the run. Once for each input,
// since a reset of the statics brings the sink back. FUZZ_LOG=1 keeps the lines, to see what one input does.
inline void SilenceLog()
{
    static const bool keep = std::getenv("FUZZ_LOG") != nullptr;
    if (!keep)
        Base::Log::SetSink([](Base::Log::Kind, std::string_view) {});
}

// The first byte chooses among `count` ways to read the rest.
struct Choice {
    int way;
    Input rest;
};

inline Choice Choose(Input input, int count)
{
    if (input.empty())
        return {0, input};
    return {input[0] % count, input.subspan(1)};
}

} // namespace Fuzzing
