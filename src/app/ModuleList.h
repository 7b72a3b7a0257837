#pragma once

#include "kernel/modules/ILogicModule.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Brell {

// The game's logic modules in their one fixed order, which is also the order of initialisation, of the frame steps, of
// background and foreground, and of closing. Some are the shared instance of their class, the others are made for
// the list and owned here.
class ModuleList {
public:
    struct Entry {
        std::string_view name;
        DruneEngine::ILogicModule* (*make)(ModuleList& owner);
    };

    // Every entry, in order.
    static std::span<const Entry> entries();

    ModuleList();
    ModuleList(const ModuleList&) = delete;
    ModuleList& operator=(const ModuleList&) = delete;
    ~ModuleList();

    std::span<DruneEngine::ILogicModule* const> modules() const { return m_Modules; }

    // Keeps a module made for the list.
    template <class T>
    T* Own()
    {
        auto module = std::make_unique<T>();
        T* made = module.get();
        m_Owned.push_back(std::move(module));
        return made;
    }

private:
    std::vector<std::unique_ptr<DruneEngine::ILogicModule>> m_Owned;
    std::vector<DruneEngine::ILogicModule*> m_Modules;
};

} // namespace Brell
