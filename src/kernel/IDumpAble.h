#pragma once

namespace DruneEngine {

class VarList;

// Something that can describe itself in the kernel's diagnostic dump.
class IDumpAble {
public:
    virtual ~IDumpAble() = default;

    // Appends texts and numbers.
    virtual void Dump(VarList& result) const = 0;
};

} // namespace DruneEngine
