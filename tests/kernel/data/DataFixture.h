/*
 * Gives the data tests a property table and a record set that share one owner, and a list of
 * values that plays the part of a server message. A test changes m_Props or m_Records, the
 * attached hooks write their calls into m_Calls, and TakeCalls hands these over and leaves the
 * list empty. Setting m_Owner.isDataLoaded to false lets a test change data without running hooks.
 */
#pragma once

#include "kernel/data/PropertyTable.h"
#include "kernel/data/RecordSet.h"
#include "kernel/data/ServerData.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

namespace DruneEngine {

// A server message that is already decoded: every read takes the next value.
class ListArchive final : public IArchiveReader {
public:
    ListArchive(std::initializer_list<Var> values) : m_Values(values) {}

    bool ReadInt8(std::int8_t& value) override { return ReadNumber(value); }
    bool ReadInt16(std::int16_t& value) override { return ReadNumber(value); }
    bool ReadInt32(std::int32_t& value) override { return ReadNumber(value); }
    bool ReadFloat(float& value) override { return ReadNumber(value); }
    bool ReadVar(OuterVarType type, const std::shared_ptr<StringContainer>&, Var& value,
                 NetworkDataType dataType) override
    {
        // Noted before the value is checked, so a read that fails is listed too.
        encodings.push_back(dataType);
        value = m_Values.GetVar(m_Next++);
        // Past the end GetVar gives a zero Var, so a message that is cut short fails here, as does
        // a value of another kind, such as an int where a text is due.
        return !value.isZero() && value.type() == ToVarType(type);
    }

    std::vector<NetworkDataType> encodings;

private:
    template <class T>
    bool ReadNumber(T& value)
    {
        value = static_cast<T>(m_Values.GetInt32(m_Next));
        // Compares the position before the step: with two values, position 1 succeeds and position
        // 2 fails.
        return m_Next++ < m_Values.count();
    }

    VarList m_Values;
    int m_Next = 0;
};

// The data of one loaded object, and hooks that write down their calls.
class DataFixture : public testing::Test {
protected:
    // Notes "name:old value", then does `action`.
    PerfPropChangedCallBack PropHook(
        std::string name, std::function<void()> action = [] {})
    {
        // The name and the action are copied, but m_Calls is reached through the fixture. The note
        // comes first, so whatever `action` causes is listed after it.
        return {.cb = [=, this](ObjectID, std::string_view, const Var& old) {
            m_Calls.push_back(name + ":" + old.ToString());
            action();
        }};
    }

    // Notes "change row,col old values", then does `action`.
    PerfRecordChangedCallBack RecordHook(std::function<void()> action = [] {})
    {
        return {.cb = [=, this](ObjectID, std::string_view, RecOPType change, int row, int col, const IVarList& old) {
            // Indexed by the value of the change, so the order must match RecOPType; `at` throws
            // for a value past the end.
            constexpr std::array names = {"add", "remove", "cell", "row", "clear"};
            const char* name = names.at(static_cast<std::size_t>(change));
            m_Calls.push_back(Base::Format("{0} {1},{2} {3}", name, row, col, old.ToString()));
            action();
        }};
    }

    // Notes "late record", then does `action`.
    PerfRecordChangedLateCallBack LateHook(std::function<void()> action = [] {})
    {
        return {.cb = [=, this](ObjectID, std::string_view record) {
            m_Calls.push_back(Base::Format("late {0}", record));
            action();
        }};
    }

    std::vector<std::string> TakeCalls() { return std::exchange(m_Calls, {}); }

    std::shared_ptr<Record> AddRecord(std::string_view name, std::vector<VarType> kinds)
    {
        return m_Records.AddRecord(name, kinds);
    }

    Testing::LogCapture m_Log;
    std::vector<std::string> m_Calls;
    ServerData m_Server;
    // Holds the address of m_Server, and both tables are built on this owner, so these members
    // must stay in this order: they are built downwards and destroyed upwards.
    DataOwner m_Owner{.id = {0, 7}, .isDataLoaded = true, .serverData = &m_Server};
    PropertyTable m_Props{m_Owner};
    RecordSet m_Records{m_Owner};
};

} // namespace DruneEngine
