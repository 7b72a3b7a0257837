#include "support/Allocations.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>

// The operators below pair malloc with free. Where the compiler inlines them into this file's own containers it sees
// new paired with free, and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::uint64_t> s_Count;
std::atomic<bool> s_Recording;

constexpr int Depth = 14;
constexpr int Skipped = 2; // the recorder and operator new
using Stack = std::array<void*, Depth>;

std::mutex s_SitesLock;
std::map<Stack, std::uint64_t>* s_Sites = nullptr;

// Set while the recorder itself allocates, so that it does not record itself.
thread_local bool t_InRecorder = false;

void RecordSite()
{
    t_InRecorder = true;
    std::array<void*, Depth + Skipped> frames{};
    const int taken = backtrace(frames.data(), static_cast<int>(frames.size()));
    Stack stack{};
    for (int index = Skipped; index < taken; ++index)
        stack[static_cast<std::size_t>(index - Skipped)] = frames[static_cast<std::size_t>(index)];
    {
        const std::lock_guard lock(s_SitesLock);
        if (s_Sites == nullptr)
            s_Sites = new std::map<Stack, std::uint64_t>();
        ++(*s_Sites)[stack];
    }
    t_InRecorder = false;
}

// "function at file:line" for an address, through addr2line on the module that holds it.
std::string Describe(void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    // A return address points after the call; one byte back lands inside it.
    const auto offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -C -f -p -e '%s' 0x%zx 2>/dev/null", info.dli_fname,
                  static_cast<std::size_t>(offset));
    std::string text;
    if (std::FILE* pipe = popen(command, "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.empty() ? "?" : text;
}

} // namespace

std::uint64_t Bench::AllocationCount()
{
    return s_Count.load(std::memory_order_relaxed);
}

void Bench::RecordAllocationSites(bool on)
{
    if (on) {
        // The first backtrace loads the unwinder, which allocates; do it before recording starts.
        std::array<void*, 2> frames{};
        backtrace(frames.data(), static_cast<int>(frames.size()));
    }
    s_Recording.store(on, std::memory_order_relaxed);
}

void Bench::WriteAllocationSites(std::FILE* out, int count)
{
    const bool was = s_Recording.exchange(false);
    std::vector<std::pair<Stack, std::uint64_t>> sites;
    {
        const std::lock_guard lock(s_SitesLock);
        if (s_Sites != nullptr) {
            sites.assign(s_Sites->begin(), s_Sites->end());
            s_Sites->clear();
        }
    }
    std::ranges::sort(sites, [](const auto& a, const auto& b) { return a.second > b.second; });
    std::map<void*, std::string> names;
    for (std::size_t site = 0; site < sites.size() && site < static_cast<std::size_t>(count); ++site) {
        std::fprintf(out, "%llu allocations from\n", static_cast<unsigned long long>(sites[site].second));
        for (void* frame : sites[site].first) {
            if (frame == nullptr)
                break;
            auto [name, added] = names.try_emplace(frame);
            if (added)
                name->second = Describe(frame);
            std::fprintf(out, "    %s\n", name->second.c_str());
        }
    }
    s_Recording.store(was);
}

void* operator new(std::size_t size)
{
    s_Count.fetch_add(1, std::memory_order_relaxed);
    if (s_Recording.load(std::memory_order_relaxed) && !t_InRecorder)
        RecordSite();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
