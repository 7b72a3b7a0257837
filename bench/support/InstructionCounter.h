#pragma once

#include <cstdint>
#include <string>

namespace Bench {

// Counts the instructions that the calling thread executes in user space, with the processor's own counter, so that a
// change shows even on a machine whose load moves every timing. Many virtual machines give no such counter: then
// `available()` is false and `why()` says what the system answered.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return m_Descriptor >= 0; }
    const std::string& why() const { return m_Why; }

    // Instructions counted since the counter was made; 0 when it is not available.
    std::uint64_t read() const;

private:
    int m_Descriptor = -1;
    std::string m_Why;
};

} // namespace Bench
