/*
 * Counts instructions through a raw Linux perf event: the constructor opens a descriptor, read()
 * returns its running total, and the destructor closes it. A negative descriptor marks a failed
 * opening throughout.
 */
#include "support/InstructionCounter.h"

#include <cerrno>
#include <cstring>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

Bench::InstructionCounter::InstructionCounter()
{
    perf_event_attr attributes{};
    // The kernel uses this size to tell which layout of the structure the caller was built with.
    attributes.size = sizeof attributes;
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // This thread only (pid 0), on whichever processor it runs (cpu -1), without a group.
    m_Descriptor = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
    // errno is read straight after the system call, before another call can change it.
    if (m_Descriptor < 0)
        m_Why = std::string("the system gives no instruction counter: ") + std::strerror(errno);
}

Bench::InstructionCounter::~InstructionCounter()
{
    if (m_Descriptor >= 0)
        close(m_Descriptor);
}

std::uint64_t Bench::InstructionCounter::read() const
{
    std::uint64_t count = 0;
    // No read_format is set, so the kernel delivers one 64-bit total; a short or failed read gives
    // 0.
    if (m_Descriptor < 0 || ::read(m_Descriptor, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return 0;
    return count;
}
