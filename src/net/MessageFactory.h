#pragma once

#include "kernel/IDumpAble.h"
#include "kernel/log/Debugger.h"
#include "kernel/values/VarList.h"
#include "net/IMessage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DruneEngine {

// Pools messages by id, last in first out, so that steady traffic allocates none.
class MessageFactory final : public IDumpAble {
public:
    // A message taken from the pool; it goes back when this goes out of scope.
    template <class T>
    class Lease {
    public:
        Lease(MessageFactory& factory, std::unique_ptr<T> message) : m_Factory(factory), m_Message(std::move(message))
        {}
        ~Lease() { m_Factory.Release(std::move(m_Message)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& operator*() const { return *m_Message; }
        T* operator->() const { return m_Message.get(); }

    private:
        MessageFactory& m_Factory;
        std::unique_ptr<T> m_Message;
    };

    template <class T>
    static constexpr int GetMsgID()
    {
        return T::MessageID;
    }

    // A pooled message of `msgID`, or a new T.
    template <class T>
    std::unique_ptr<T> Create(int msgID = T::MessageID);
    template <class T>
    Lease<T> Take()
    {
        return Lease<T>(*this, Create<T>());
    }

    // Resets the message and keeps it for the next Create of its id.
    void Release(std::unique_ptr<IMessage> message);

    int cachedCount(int msgID) const;
    void Dump(VarList& result) const override;

private:
    std::map<int, std::vector<std::unique_ptr<IMessage>>> m_Cache;
};

template <class T>
std::unique_ptr<T> MessageFactory::Create(int msgID)
{
    const auto found = m_Cache.find(msgID);
    if (found == m_Cache.end() || found->second.empty())
        return std::make_unique<T>();
    std::vector<std::unique_ptr<IMessage>>& list = found->second;
    if (list.back()->MsgID() != msgID) {
        Debugger::LogError(std::string("[MessageFactory:Create<T>]msg id error ") + std::string(T::TypeName));
        return std::make_unique<T>();
    }
    std::unique_ptr<IMessage> pooled = std::move(list.back());
    list.pop_back();
    if (dynamic_cast<T*>(pooled.get()))
        return std::unique_ptr<T>(static_cast<T*>(pooled.release()));
    Debugger::LogError(std::string("[MessageFactory:Create<T>]msg type error ") + std::string(T::TypeName));
    return std::make_unique<T>();
}

} // namespace DruneEngine
