#pragma once

#include "base/Handle.h"

namespace Brell {

// A pool whose number of cached objects can be watched.
class CountObserverAble : public Base::Tracked {
public:
    virtual int currentCount() const = 0;

protected:
    ~CountObserverAble() = default;
};

} // namespace Brell
