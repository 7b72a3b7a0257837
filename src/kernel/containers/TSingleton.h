#pragma once

#include "base/Statics.h"

namespace DruneEngine {

// Base for a class with a single instance, made on first use by whichever thread comes first and destroyed by
// Base::ResetStatics.
template <class T>
class TSingleton {
public:
    static T& S()
    {
        static constinit Base::Static<T> instance;
        return *instance;
    }
};

} // namespace DruneEngine
