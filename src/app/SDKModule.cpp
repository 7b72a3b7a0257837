#include "app/SDKModule.h"

#include "shell/SDKConfig.h"

namespace Brell {

void SDKModule::InitSDK()
{
    // The services read the configuration on worker threads: it is loaded here, on the main thread, before them.
    static_cast<void>(SDKConfig::S());
}

} // namespace Brell
