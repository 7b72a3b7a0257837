#pragma once

#include "kernel/GameWorld.h"
#include "kernel/host/ILocalSystem.h"
#include "kernel/host/ISceneMap.h"

#include <functional>

namespace Testing {

// Makes bodies that only remember what they are told; its clocks are plain fields.
class FakeLocalSystem final : public DruneEngine::ILocalSystem {
public:
    DruneEngine::ILocalGameObject* root() override { return nullptr; }
    std::unique_ptr<DruneEngine::ILocalGameObject> CreateGameObject(DruneEngine::ObjectID,
                                                                    std::string_view script) override;
    float GetTime() const override { return time; }
    float GetDeltaTime() const override { return deltaTime; }
    float GetRealTimeFromStartUp() const override { return time; }
    std::int64_t GetLocalTimeStamp() const override { return timeStamp; }

    float time = 0;
    float deltaTime = 0;
    std::int64_t timeStamp = 0;
};

// Walkable everywhere; every search finds `path`.
class FakeSceneMap final : public DruneEngine::ISceneMap {
public:
    using Data = std::span<const std::uint8_t>;

    bool LoadMap(std::string_view, Data, Data, Data) override { return true; }
    int GetMapType(float, float, float) override { return 0; }
    int GetWalkType(float, float, float) override { return 0; }
    bool LineCanWalk(float, float, float, float, float, float) override { return true; }
    bool TraceLineWalk(float, float, float, float, float, float, float&, float&, float&) override { return true; }
    bool CanWalk(float, float, float) override { return true; }
    bool SamplePoint(float, float, float, float, float&, float&, float&) override { return true; }
    bool FindPath(float, float, float, float, float, float, std::vector<float>& found) override
    {
        found = path;
        return true;
    }
    bool FindPathWithRadius(float, float, float, float, float, float, float, std::vector<float>& found) override
    {
        found = path;
        return true;
    }

    std::vector<float> path;
};

// A kernel world on fakes, with the classes "world", "scene", "MainPlayer", "OtherPlayer" and "Thing".
class TestWorld {
public:
    // Starts the world and creates a scene. `init` runs where hooks may be registered, before the modules' OnInit.
    void Start(std::function<void()> init = {}, std::vector<DruneEngine::ILogicModule*> modules = {});
    // One fixed, frame and late step.
    void Frame(float deltaTime = 0.25f);
    // Creates an object and places it at the origin.
    DruneEngine::ObjectID Spawn(DruneEngine::ObjectID id, std::string_view script = "Thing");

    // Add to these before Start.
    std::vector<DruneEngine::LogicClassData> classes{
        {"world", ""}, {"scene", ""}, {"MainPlayer", ""}, {"OtherPlayer", ""}, {"Thing", ""}};
    FakeLocalSystem localSystem;
    FakeSceneMap sceneMap;
    std::unique_ptr<DruneEngine::ILogicModule> initModule;
    DruneEngine::GameWorld world;
    DruneEngine::IKernel& kernel = world.kernel();
};

} // namespace Testing
