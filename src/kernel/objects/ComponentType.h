#pragma once

#include "kernel/objects/ComponentBase.h"

#include <concepts>
#include <memory>
#include <typeindex>

namespace DruneEngine {

// Picks components out of an object's list.
using ComponentFilter = bool (*)(const ComponentBase& component);

// Accepts a T or anything derived from it. T may be any base or interface of a component.
template <class T>
bool IsComponentOfKind(const ComponentBase& component)
{
    return dynamic_cast<const T*>(&component) != nullptr;
}

// A component class as a value, for code that chooses the class at run time: `ComponentType::Of<GOCRoleBag>()`.
struct ComponentType {
    std::type_index id;
    std::shared_ptr<ComponentBase> (*create)();
    ComponentFilter isKindOf;
    ComponentFilter isExactly;

    template <std::derived_from<ComponentBase> T>
    static ComponentType Of()
    {
        return {typeid(T), []() -> std::shared_ptr<ComponentBase> { return std::make_shared<T>(); },
                &IsComponentOfKind<T>, [](const ComponentBase& component) { return typeid(component) == typeid(T); }};
    }
};

} // namespace DruneEngine
