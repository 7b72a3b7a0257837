#pragma once

#include <memory>
#include <string>

#include "engine/core/Data.h"
#include "engine/core/Operation.h"

namespace Engine {

// Fetches an http, https or file URL into memory. It advances only while it is polled and never blocks; dropping it
// cancels it.
class Download final : public Operation {
public:
    explicit Download(const std::string& url);
    ~Download() override;

    bool isDone() override;
    float progress() override;

    // Once done: why it failed, or empty.
    const std::string& error() const { return m_Error; }
    // Once done: the body; empty after a failure.
    const Bytes& bytes() const { return m_Bytes; }

private:
    struct Transfer;

    void Finish(std::string error);

    std::unique_ptr<Transfer> m_Transfer;
    Bytes m_Bytes;
    std::string m_Error;
};

} // namespace Engine
