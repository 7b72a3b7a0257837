// Feeds a stream from the game server to the session, cut into frames at the end marker as the connection does:
// unescaping, decompression, decoding and every message handler, on a fresh kernel world for each input.

#include "Fuzzing.h"
#include "base/Statics.h"
#include "kernel/IKernel.h"
#include "kernel/support/TestWorld.h"
#include "net/GameNetwork.h"

namespace {

using namespace DruneEngine;

// The frames of a stream, each with its end marker; a last one without is left out, as the connection keeps it.
std::vector<Fuzzing::Input> Frames(Fuzzing::Input stream)
{
    std::vector<Fuzzing::Input> frames;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < stream.size(); ++i) {
        if (stream[i] == NetClient::EndByte && stream[i + 1] == NetClient::EndByte) {
            frames.push_back(stream.subspan(start, i + 2 - start));
            start = ++i + 1;
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    {
        Testing::TestWorld world;
        auto link = std::make_unique<GameNetwork>(world.world);
        GameNetwork& network = *link;
        world.world.SetServerLink(std::move(link));
        world.Start();
        world.kernel.SetOption(DruneOption::Verify, false);
        world.kernel.GameReady();

        // The connection hands frames to the session through its listener interface, which is the session's own
        // business; an old-style cast reaches it as the connection does.
        auto& listener = (NetClient::INetListener&)network;
        int delivered = 0;
        for (const Fuzzing::Input frame : Frames({data, size})) {
            listener.OnRecieve(frame);
            if (++delivered % 4 == 0)
                world.Frame();
        }
        world.Frame();
    }
    Base::ResetStatics();
    return 0;
}
