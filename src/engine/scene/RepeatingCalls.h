#pragma once

#include <vector>

#include "base/Delegate.h"

namespace Engine {

class Component;

// The schedule behind Component::StartRepeating.
class RepeatingCalls {
public:
    using Call = Base::Delegate<void()>;

    void Start(Component& owner, Call call, float firstDelay, float period);
    // A null `call` stands for all of the owner's.
    void Cancel(const Component& owner, const Call* call);
    bool Contains(const Component& owner, const Call& call) const;

    void Run();

private:
    struct Entry {
        // Empty once the entry is over.
        Base::Handle<Component> owner;
        Call call;
        double due;
        float period;
    };

    std::vector<Entry> m_Entries;
};

} // namespace Engine
