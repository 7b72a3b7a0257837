#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <variant>

#include "base/Handle.h"
#include "engine/core/Operation.h"

namespace Engine {

class Component;
class Node;
class RoutineRun;

// Refers to a started routine. Empty by default; harmless to keep and to stop after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool isRunning() const;
    // Also stops the routines nested in it. From inside the routine itself, it ends at its next wait.
    void Stop() const;

    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRun;

    Base::Handle<Base::Tracked> m_Run;
};

struct NextFrame {};

// Scaled time; at least one frame.
struct WaitSeconds {
    float seconds;
};

// A function that spreads over frames, hosted on a node:
//
//     Routine Gate::Swing(float pause)
//     {
//         co_await WaitSeconds{pause};
//         co_await Raise();      // a nested routine: starts at once, and this one goes on in the frame it ends
//         co_await NextFrame{};
//     }
//
// It can also wait for a shared_ptr to an Operation and for the RoutineHandle of another routine; both cost a frame
// even when there is nothing left to wait for. The first step runs inside StartRoutine; later ones run at most once a
// frame, after the frame steps, in the order the routines were started. A routine ends when its node is deactivated or
// destroyed. An exception passes from a nested routine to its parent, and is logged if nobody catches it.
//
// Take arguments by value, and never make a capturing lambda a routine: both would dangle after the first wait.
class [[nodiscard]] Routine {
public:
    class promise_type;
    using Frame = std::coroutine_handle<promise_type>;
    using Wait = std::variant<NextFrame, WaitSeconds, std::shared_ptr<Operation>, RoutineHandle, Frame>;

    // An empty routine ends at once.
    Routine() = default;
    Routine(Routine&& other) noexcept : m_Frame(std::exchange(other.m_Frame, {})) {}
    Routine& operator=(Routine other) noexcept
    {
        std::swap(m_Frame, other.m_Frame);
        return *this;
    }
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(m_Frame); }

private:
    friend class RoutineRun;
    struct Nested;

    explicit Routine(Frame frame) : m_Frame(frame) {}

    Frame m_Frame;
};

struct Routine::Nested {
    Routine routine;

    bool await_ready() const { return !routine; }
    void await_suspend(Frame parent) const;
    void await_resume() const;
};

class Routine::promise_type {
public:
    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { m_Exception = std::current_exception(); }

    std::suspend_always await_transform(NextFrame wait) { return Suspend(wait); }
    std::suspend_always await_transform(WaitSeconds wait) { return Suspend(wait); }
    std::suspend_always await_transform(const std::shared_ptr<Operation>& operation) { return Suspend(operation); }
    std::suspend_always await_transform(const RoutineHandle& other) { return Suspend(other); }
    Nested await_transform(Routine&& nested) { return {std::move(nested)}; }

    // Frames are recycled, so that starting a routine does not allocate once the game has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);

private:
    friend class RoutineRun;
    friend struct Nested;

    std::suspend_always Suspend(Wait wait)
    {
        m_Wait = std::move(wait);
        return {};
    }

    Wait m_Wait;
    Frame m_Parent;
    std::exception_ptr m_Exception;
};

} // namespace Engine
