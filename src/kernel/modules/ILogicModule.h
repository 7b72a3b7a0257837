#pragma once

namespace DruneEngine {

class IKernel;

// Base of every service and feature of the game. A module lives for the whole run; the world calls the steps of all
// modules in list order, each inside its own guard. Override the steps you need and nothing else.
class ILogicModule {
public:
    ILogicModule() = default;
    ILogicModule(const ILogicModule&) = delete;
    ILogicModule& operator=(const ILogicModule&) = delete;
    virtual ~ILogicModule() = default;

    void SetKernel(IKernel* kernel) { m_Kernel = kernel; }

    void Init() { OnInit(); }
    void Close() { OnClose(); }
    void Reset() { OnReset(); }
    void Update() { OnUpdate(); }
    void LateUpdate() { OnLateUpdate(); }
    void Background() { OnBackground(); }
    void Foreground() { OnForeground(); }
    void LuaInit() { OnLuaInit(); }
    void LuaClose() { OnLuaClose(); }

protected:
    // The only time at which callbacks, class hooks and property indices may be registered. Every module can already
    // be fetched; the world object does not exist yet.
    virtual void OnInit() {}
    virtual void OnClose() {}
    // The world object and everything under it are gone; a new world object follows.
    virtual void OnReset() {}
    // After the frame step of all objects.
    virtual void OnUpdate() {}
    // Before the late step of all objects.
    virtual void OnLateUpdate() {}
    virtual void OnBackground() {}
    virtual void OnForeground() {}
    virtual void OnLuaInit() {}
    virtual void OnLuaClose() {}

    IKernel* m_Kernel = nullptr; // set before OnInit
};

} // namespace DruneEngine
