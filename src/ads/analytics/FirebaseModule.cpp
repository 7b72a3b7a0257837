#include "ads/analytics/FirebaseModule.h"

#include "kernel/log/Debugger.h"
#include "shell/KernelExtend.h"
#include "shell/SDKConfig.h"

#include <cmath>
#include <stdexcept>

namespace Brell {

using DruneEngine::Debugger;

namespace {

constexpr int SessionTimeoutMinutes = 30;

// A parameter as Firebase takes it: a double or a text.
EventValue ParameterOf(const EventValue& value)
{
    if (value.isEmpty())
        throw std::invalid_argument("Value cannot be null.");
    const auto asUnsigned = [](std::int64_t number) {
        if (number < 0)
            throw std::overflow_error("Value was either too large or too small for a UInt64.");
        return EventValue(static_cast<double>(static_cast<std::uint64_t>(number)));
    };
    if (const auto* number = value.get<std::int32_t>())
        return asUnsigned(*number);
    if (const auto* number = value.get<std::int64_t>())
        return asUnsigned(*number);
    if (const auto* number = value.get<double>())
        return *number;
    if (const auto* number = value.get<float>())
        return static_cast<double>(*number);
    return value.ToText();
}

} // namespace

void FirebaseAnalyticsHandler::RegisterFunc()
{
    m_Service.SetAnalyticsCollectionEnabled(true);
    m_Service.SetSessionTimeout(SessionTimeoutMinutes);
}

void FirebaseAnalyticsHandler::AnalyticsCustom(std::string_view evtName, const EventParams& dict)
{
    try {
        if (!isInited())
            return;
        m_ParamKey.clear();
        for (const auto& entry : dict.entries())
            m_ParamKey.push_back(entry.first);
        EventParams parameters;
        for (const std::string& key : m_ParamKey)
            parameters.Add(key, ParameterOf(*dict.Find(key)));
        AnalyticsCustomParams(evtName, parameters);
        m_ParamKey.clear();
    } catch (const std::exception& error) {
        m_ParamKey.clear();
        Debugger::LogError(std::string("FirebaseCustomEventDic error") + error.what());
    }
}

void FirebaseAnalyticsHandler::AnalyticsCustomParams(std::string_view evtName, const EventParams& args)
{
    if (isInited())
        m_Service.LogEvent(evtName, args);
}

void FirebaseAnalyticsHandler::AnalyticsCustom(std::string_view evtName)
{
    AnalyticsCustomParams(evtName, {});
}

void FirebaseAnalyticsHandler::AnalyticsCustom(std::string_view evtName, std::string_view paramName,
                                               const EventValue& paramVal)
{
    if (paramVal.isEmpty())
        return;
    EventParams one;
    if (paramVal.get<std::int32_t>() || paramVal.get<std::int64_t>() || paramVal.get<double>())
        one.Add(paramName, paramVal);
    else
        one.Add(paramName, paramVal.ToText());
    AnalyticsCustomParams(evtName, one);
}

void FirebaseAnalyticsHandler::SetUserId(std::string_view id)
{
    if (isInited())
        m_Service.SetUserId(id);
}

void FirebaseAnalyticsHandler::SetUserProperty(std::string_view key, std::string_view val)
{
    if (isInited())
        m_Service.SetUserProperty(key, val);
}

void FirebaseAnalyticsHandler::AnalyticsLogin()
{
    AnalyticsCustom("login");
}

void FirebaseAnalyticsHandler::AnalyticsScore(int score)
{
    AnalyticsCustomParams("post_score", EventParams().Add("score", static_cast<std::int64_t>(score)));
}

void FirebaseAnalyticsHandler::AnalyticsGroupJoin(std::string_view groupName)
{
    AnalyticsCustomParams("join_group", EventParams().Add("group_id", groupName));
}

void FirebaseAnalyticsHandler::AnalyticsLevelUp(int level, std::string_view targetName)
{
    AnalyticsCustomParams("level_up",
                          EventParams().Add("level", static_cast<std::int64_t>(level)).Add("character", targetName));
}

void FirebaseAnalyticsHandler::ResetAnalyticsData()
{
    Debugger::LogInfo("Reset analytics data.");
    m_Service.ResetAnalyticsData();
}

void FirebaseAnalyticsHandler::FetchAnalyticsInstanceId(std::function<void(std::string_view)> successCalback,
                                                        std::function<void(std::string_view)> failCallback)
{
    m_Service.GetAnalyticsInstanceId([successCalback, failCallback](InstanceIdOutcome outcome, std::string_view text) {
        switch (outcome) {
        case InstanceIdOutcome::Cancelled: Debugger::LogInfo("App instance ID fetch was canceled."); break;
        case InstanceIdOutcome::Failed:
            if (failCallback)
                failCallback(text);
            break;
        case InstanceIdOutcome::Completed:
            if (successCalback)
                successCalback(text);
            break;
        }
    });
}

FirebaseModule::FirebaseModule() : m_Service(AnalyticsStandIns::MakeFirebaseService()) {}

FirebaseModule::~FirebaseModule()
{
    *m_Alive = false;
}

bool FirebaseModule::InitSDK()
{
    m_IsInited = false;
    // Both steps run on the main thread, in the frame in which the check answers.
    m_Service->CheckAndFixDependencies([this, alive = m_Alive](int status, std::string_view name) {
        if (*alive)
            OnDependenciesChecked(status, name);
    });
    Debugger::LogInfo("[FirebaseSDKModule:InitSDK] start init.");
    return true;
}

void FirebaseModule::OnDependenciesChecked(int status, std::string_view statusName)
{
    bool succeeded = false;
    try {
        SetupFuncHandlers();
        if (status == 0) {
            InitializeFirebase();
            succeeded = true;
        } else {
            Debugger::LogErrorF("[FirebaseSDKModule:InitSDK]Could not resolve all Firebase dependencies: {0}",
                                statusName);
        }
    } catch (const std::exception& error) {
        Debugger::LogError(std::string("[FirebaseSDKModule:InitSDK]Firebase start-up failed: ") + error.what());
    }
    if (m_Kernel)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnFirebaseReady);
    m_IsInited = true;
    if (succeeded)
        Debugger::LogInfo("[FirebaseSDKModule:InitSDK]Firebase init success.");
}

void FirebaseModule::SetupFuncHandlers()
{
    // A missing configuration counts as Firebase switched off.
    const auto config = SDKConfig::S();
    const bool enabled = config && config->dataAnalysisConfig.firebaseConfig.isEnable;
    m_AnalyticsHandler = RegisterFuncHandler(std::make_unique<FirebaseAnalyticsHandler>(enabled, *m_Service));
}

template <class T>
T* FirebaseModule::RegisterFuncHandler(std::unique_ptr<T> handler)
{
    T* const registered = handler.get();
    m_LstFuncHanders.push_back(std::move(handler));
    return registered;
}

void FirebaseModule::InitializeFirebase()
{
    for (const auto& handler : m_LstFuncHanders) {
        if (!handler->isEnabled())
            continue;
        handler->RegisterFunc();
        handler->MarkInited();
    }
}

} // namespace Brell
