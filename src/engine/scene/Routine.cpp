/*
 * Manages coroutine frames: links a nested routine with the one that awaits it, passes on its
 * exception, and recycles frame memory. A freed frame goes to the list of its size class, from
 * which the next frame of that class is taken.
 */
#include "engine/scene/Routine.h"

#include <array>

#include "engine/scene/RoutineRun.h"

namespace Engine {
namespace {

// Freed frames wait in one list for each size class, for the life of the process.
struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t SizeClassBytes = 64;
#ifdef __SANITIZE_ADDRESS__
// Recycling would hide the use of a freed frame.
constexpr std::size_t LargestRecycledFrame = 0;
#else
constexpr std::size_t LargestRecycledFrame = 4096;
#endif

constinit std::array<FreeFrame*, LargestRecycledFrame / SizeClassBytes + 1> s_FreeFrames{};

// Rounds up: 1 to 64 bytes are class 1, 65 are class 2 and 4096 are class 64, hence the one extra
// place in the array.
std::size_t SizeClassOf(std::size_t size)
{
    return (size + SizeClassBytes - 1) / SizeClassBytes;
}

} // namespace

bool RoutineHandle::isRunning() const
{
    return static_cast<bool>(m_Run);
}

void RoutineHandle::Stop() const
{
    if (m_Run)
        static_cast<RoutineRun&>(*m_Run).Stop();
}

Routine::~Routine()
{
    if (m_Frame)
        m_Frame.destroy();
}

void Routine::Nested::await_suspend(Frame parent) const
{
    parent.promise().m_Wait = routine.m_Frame;
    routine.m_Frame.promise().m_Parent = parent;
}

void Routine::Nested::await_resume() const
{
    // An exception from the nested routine surfaces here, at the parent's co_await. An empty
    // routine has no promise to look into.
    if (routine && routine.m_Frame.promise().m_Exception)
        std::rethrow_exception(routine.m_Frame.promise().m_Exception);
}

void* Routine::promise_type::operator new(std::size_t size)
{
    if (size > LargestRecycledFrame)
        return ::operator new(size);
    FreeFrame*& first = s_FreeFrames[SizeClassOf(size)];
    // Room for the whole class is allocated, so 100 bytes take 128 and the block fits any later
    // frame of class 2.
    return first ? std::exchange(first, first->next) : ::operator new(SizeClassOf(size) * SizeClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size)
{
    if (size > LargestRecycledFrame)
        return ::operator delete(frame);
    FreeFrame*& first = s_FreeFrames[SizeClassOf(size)];
    // The link is written into the freed block itself, so the lists need no memory of their own.
    first = ::new (frame) FreeFrame{first};
}

} // namespace Engine
