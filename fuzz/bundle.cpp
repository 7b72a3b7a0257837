// Opens a bundle and loads each of its assets, as the resource manager does with a bundle from the package or the
// writable folder.
//
// A mutated file almost never keeps its checksum, so the fuzzer works on what follows it and the checksum is made
// here: the input is the bundle without its signature and checksum.

#include "engine/assets/Bundle.h"
#include "Fuzzing.h"
#include "base/Statics.h"
#include "engine/assets/BundleFile.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace {

constexpr std::string_view Signature = "TYB1";

Engine::Bytes Sealed(Fuzzing::Input rest)
{
    Engine::Bytes file(Signature.begin(), Signature.end());
    const std::uint64_t sum = Engine::BundleChecksum(rest);
    const auto* sumBytes = reinterpret_cast<const std::uint8_t*>(&sum);
    file.insert(file.end(), sumBytes, sumBytes + sizeof sum);
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::SilenceLog();
    static const bool registered = [] {
        Engine::RegisterEngine(Engine::Runtime::registry());
        return true;
    }();
    static_cast<void>(registered);

    const std::shared_ptr<Engine::Bundle> bundle = Engine::Bundle::FromBytes(Sealed({data, size}), "fuzz");
    if (bundle) {
        for (const std::string& name : bundle->assetNames())
            static_cast<void>(bundle->Load(name));
        bundle->Unload();
    }
    return 0;
}
