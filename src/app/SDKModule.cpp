#include "app/SDKModule.h"

#include "ads/AdsModule.h"
#include "ads/analytics/DataAnalysisModule.h"
#include "ads/analytics/FirebaseModule.h"
#include "kernel/IKernel.h"
#include "shell/SDKConfig.h"

namespace Brell {

void SDKModule::OnInit()
{
    m_FirebaseModule = m_Kernel->GetModule<FirebaseModule>();
    m_DataAnalysisModule = m_Kernel->GetModule<DataAnalysisModule>();
    m_AdsModule = m_Kernel->GetModule<AdsModule>();
}

void SDKModule::InitSDK()
{
    // The services may read the configuration on worker threads: it is loaded here, on the main thread, before them.
    static_cast<void>(SDKConfig::S());
    if (m_FirebaseModule)
        m_FirebaseModule->InitSDK();
    if (m_DataAnalysisModule)
        m_DataAnalysisModule->InitSDK();
    if (m_AdsModule)
        m_AdsModule->InitSDK();
}

} // namespace Brell
