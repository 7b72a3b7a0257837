/*
 * Keeps finished messages in lists by id and reports how many wait in each; a message is reset
 * before it is stored.
 */
#include "net/MessageFactory.h"

namespace DruneEngine {

void MessageFactory::Release(std::unique_ptr<IMessage> message)
{
    if (!message)
        return;
    message->Reset2Cache();
    // std::move is only a cast here, so MsgID() still reads the message.
    m_Cache[message->MsgID()].push_back(std::move(message));
}

int MessageFactory::cachedCount(int msgID) const
{
    const auto found = m_Cache.find(msgID);
    return found == m_Cache.end() ? 0 : static_cast<int>(found->second.size());
}

void MessageFactory::Dump(VarList& result) const
{
    for (const auto& [id, list] : m_Cache)
        result << "MessageID:" << id << "MessageCount:" << static_cast<int>(list.size());
}

} // namespace DruneEngine
