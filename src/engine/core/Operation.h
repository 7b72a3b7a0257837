#pragma once

namespace Engine {

// Work that finishes later. Whoever started it polls it; a routine can also `co_await` it.
class Operation {
public:
    virtual ~Operation() = default;

    virtual bool isDone() = 0;
    // From 0 to 1.
    virtual float progress() { return isDone() ? 1.0f : 0.0f; }
};

} // namespace Engine
