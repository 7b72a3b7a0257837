#pragma once

#include "ads/analytics/AnalyticsServices.h"
#include "kernel/modules/TLogicModule.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brell {

// One Firebase function, registered when the dependencies are available and the function is switched on.
class AbstractFirebaseFuncHandler {
public:
    explicit AbstractFirebaseFuncHandler(bool enable) : m_IsEnabled(enable) {}
    virtual ~AbstractFirebaseFuncHandler() = default;

    bool isEnabled() const { return m_IsEnabled; }
    bool isInited() const { return m_IsInited; }
    void MarkInited() { m_IsInited = true; }

    virtual void RegisterFunc() = 0;
    virtual void UnregisterFunc() {}

private:
    bool m_IsInited = false;
    bool m_IsEnabled;
};

// Firebase analytics. Every sending operation does nothing until the handler is registered.
class FirebaseAnalyticsHandler final : public AbstractFirebaseFuncHandler {
public:
    FirebaseAnalyticsHandler(bool enable, IFirebaseService& service)
        : AbstractFirebaseFuncHandler(enable), m_Service(service)
    {}

    // Collection on, session time-out 30 minutes.
    void RegisterFunc() override;

    // Integers go as doubles (a negative one fails the event, with an error line), doubles and floats as doubles,
    // anything else as its text; in the map's order.
    void AnalyticsCustom(std::string_view evtName, const EventParams& dict);
    void AnalyticsCustomParams(std::string_view evtName, const EventParams& args);
    void AnalyticsCustom(std::string_view evtName);
    // Nothing for an empty value.
    void AnalyticsCustom(std::string_view evtName, std::string_view paramName, const EventValue& paramVal);

    void SetUserId(std::string_view id);
    void SetUserProperty(std::string_view key, std::string_view val);
    void AnalyticsLogin();
    void AnalyticsScore(int score);
    void AnalyticsGroupJoin(std::string_view groupName);
    void AnalyticsLevelUp(int level, std::string_view targetName);
    // Also before the handler is registered.
    void ResetAnalyticsData();
    void FetchAnalyticsInstanceId(std::function<void(std::string_view)> successCalback,
                                  std::function<void(std::string_view)> failCallback);

private:
    IFirebaseService& m_Service;
    std::vector<std::string> m_ParamKey;
};

// Starts Firebase: checks its dependencies, registers the enabled function handlers, and then, on the main thread,
// broadcasts OnFirebaseReady and counts as initialised, whatever the outcome.
class FirebaseModule final : public DruneEngine::TLogicModule<FirebaseModule> {
public:
    FirebaseModule();
    ~FirebaseModule() override;

    // Returns at once; the rest follows when the check has answered.
    bool InitSDK();
    bool isInited() const { return m_IsInited; }
    // Null before the check has answered.
    FirebaseAnalyticsHandler* analyticsHandler() const { return m_AnalyticsHandler; }

    void SetupFuncHandlers();
    void InitializeFirebase();

private:
    template <class T>
    T* RegisterFuncHandler(std::unique_ptr<T> handler);
    void OnDependenciesChecked(int status, std::string_view statusName);

    std::unique_ptr<IFirebaseService> m_Service;
    std::vector<std::unique_ptr<AbstractFirebaseFuncHandler>> m_LstFuncHanders;
    bool m_IsInited = false;
    FirebaseAnalyticsHandler* m_AnalyticsHandler = nullptr;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace Brell
