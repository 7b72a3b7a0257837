#pragma once

namespace DruneEngine {

class IKernel;

// The per-frame steps that a module class defines. Only a module that names a step is called for it.
enum class ModuleStep : unsigned { None = 0, Update = 1, LateUpdate = 2 };

constexpr ModuleStep operator|(ModuleStep left, ModuleStep right)
{
    return static_cast<ModuleStep>(static_cast<unsigned>(left) | static_cast<unsigned>(right));
}

constexpr bool HasStep(ModuleStep steps, ModuleStep step)
{
    return (static_cast<unsigned>(steps) & static_cast<unsigned>(step)) != 0;
}

// Base of every service and feature of the game. A module lives for the whole run; the world calls the steps of all
// modules in list order, each inside its own guard. Override the steps you need and nothing else, and name the frame
// steps among them in the constructor: `BagModule() : ILogicModule(ModuleStep::Update) {}`.
class ILogicModule {
public:
    // Read once, when the module joins the world.
    explicit ILogicModule(ModuleStep steps = ModuleStep::None) : m_Steps(steps) {}
    ILogicModule(const ILogicModule&) = delete;
    ILogicModule& operator=(const ILogicModule&) = delete;
    virtual ~ILogicModule() = default;

    void SetKernel(IKernel* kernel) { m_Kernel = kernel; }
    ModuleStep steps() const { return m_Steps; }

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
    // After the frame step of all objects; only with ModuleStep::Update.
    virtual void OnUpdate() {}
    // Before the late step of all objects; only with ModuleStep::LateUpdate.
    virtual void OnLateUpdate() {}
    virtual void OnBackground() {}
    virtual void OnForeground() {}
    virtual void OnLuaInit() {}
    virtual void OnLuaClose() {}

    IKernel* m_Kernel = nullptr; // set before OnInit

private:
    ModuleStep m_Steps;
};

} // namespace DruneEngine
