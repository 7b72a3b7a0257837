#pragma once

#include "kernel/values/Var.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace DruneEngine {

class VarList;

// A read-only list of values: the arguments of a command, an event or a hook.
// An index outside the list, or a value of another kind, reads as the neutral value (false, 0, "", zero, null).
class IVarList {
public:
    virtual ~IVarList() = default;

    virtual std::span<const Var> values() const = 0;
    int count() const { return static_cast<int>(values().size()); }

    // A copy that is the caller's to keep, also of a temporary list.
    VarList Clone() const;

    VarType GetVarType(int index) const { return At(index).type(); }
    Var GetVar(int index) const { return At(index); }
    bool GetBool(int index) const { return At(index).boolValue(); }
    std::int32_t GetInt32(int index) const { return At(index).intValue(); }
    std::int64_t GetInt64(int index) const { return At(index).longValue(); }
    float GetFloat(int index) const { return At(index).floatValue(); }
    double GetDouble(int index) const { return At(index).doubleValue(); }
    // Valid until the value leaves the list.
    const std::string& GetString(int index) const { return At(index).stringValue(); }
    ObjectID GetObject(int index) const { return At(index).objectValue(); }
    BinaryPtr GetBinary(int index) const { return At(index).binaryValue(); }

    // Every value's text followed by ";".
    std::string ToString() const;

private:
    const Var& At(int index) const
    {
        const std::span<const Var> all = values();
        return static_cast<std::size_t>(index) < all.size() ? all[static_cast<std::size_t>(index)] : Var::zero;
    }
};

// An ordered list of values, built by appending:
//
//     kernel.CommandDynamic(command, VarList::AllocAutoVarList() << truck << "Board" << 2);
//     record->AddRow(VarList{"Board", 2});
class VarList final : public IVarList {
public:
    VarList() = default;
    VarList(std::initializer_list<Var> values) : m_Values(values) {}

    // For a call without arguments.
    static const IVarList& empty();

    // An empty list from the frame's pool, valid until the next AutoRelease. Main thread only.
    static VarList& AllocAutoVarList();
    // Takes back every temporary list. The world calls it at the very end of each frame.
    static void AutoRelease();

    std::span<const Var> values() const override { return m_Values; }

    void AddVar(Var value) { m_Values.push_back(std::move(value)); }
    void AddBool(bool value) { AddVar(value); }
    void AddInt(std::int32_t value) { AddVar(value); }
    void AddInt64(std::int64_t value) { AddVar(value); }
    void AddFloat(float value) { AddVar(value); }
    void AddDouble(double value) { AddVar(value); }
    void AddString(std::string_view value) { AddVar(value); }
    void AddString(const char* value);
    void AddObject(ObjectID value) { AddVar(value); }
    void AddBinary(BinaryPtr value);
    void AddVarList(const IVarList& other);

    // The static type of the operand picks the kind, as for Var.
    VarList& operator<<(Var value);
    VarList& operator<<(const char* value);
    VarList& operator<<(BinaryPtr value);
    VarList& operator<<(const IVarList& other);
    template <class T>
    requires std::constructible_from<Var, T> &&(!std::same_as<T, Var>)VarList& operator<<(T value)
    {
        return *this << Var(std::move(value));
    }

    // Inserts before `index`; false when it lies outside 0..count.
    bool Insert(int index, Var value);
    // Throws std::out_of_range for an index outside the list.
    void RemoveAt(int index);
    void Clear() { m_Values.clear(); }

private:
    std::vector<Var> m_Values;
};

} // namespace DruneEngine
