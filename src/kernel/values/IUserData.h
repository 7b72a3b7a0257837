#pragma once

#include <memory>
#include <string>

namespace DruneEngine {

// The root of everything that can be stored in a Var as user data. Read it back with a dynamic cast.
class IUserData {
public:
    virtual ~IUserData() = default;

    // How the value appears in diagnostic dumps; the name of its class unless overridden.
    virtual std::string ToString() const;
};

using UserDataPtr = std::shared_ptr<IUserData>;

} // namespace DruneEngine
