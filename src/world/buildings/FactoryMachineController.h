#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Material;
class MeshRenderer;
class Node;
class ParticleEmitter;
} // namespace Engine

namespace Brell {

// One machine of a factory's model: the four points of its conveyor, a speed that eases towards its target, its
// particle effects while an item passes through and a looping sound while it moves. Subclasses turn its parts.
class FactoryMachineController : public Engine::Component {
public:
    // "m_InPos", "m_MiddlePos", "m_OutPos", "m_EndPos", "m_MachineAudioName", "m_MachineEffs".
    static void Describe(Engine::Fields<FactoryMachineController>& fields);

    bool isRunning() const { return m_IsRunning; }
    Engine::Node* middlePos() const { return m_MiddlePos.get(); }
    Engine::Vec3 inPos() const;
    Engine::Vec3 outPos() const;
    Engine::Vec3 endPos() const;
    float curSpeed() const { return m_CurSpeed; }
    float maxSpeed() const { return m_MaxSpeed; }
    float targetSpeed() const { return m_TargetSpeed; }
    int machineAudioId() const { return m_MachineAudioId; }

    // The belt speed; the target follows it while running.
    void SetMaxSpeed(float speed);
    virtual void SetMachineState(bool on);
    virtual void SetEffectShow(bool show);
    // Called by the factory each frame: the sound, then the parts.
    void UpdateMachine(float dt);

protected:
    void OnDestroy() override;
    // Turns the parts of the machine's kind; UpdateMachine calls it after the sound.
    virtual void UpdateParts(float /*dt*/) {}
    // Eases the current speed towards the target; false while the factory has set no speed.
    bool EaseSpeed(float dt);

    Base::Handle<Engine::Node> m_InPos;
    Base::Handle<Engine::Node> m_MiddlePos;
    Base::Handle<Engine::Node> m_OutPos;
    Base::Handle<Engine::Node> m_EndPos;
    std::string m_MachineAudioName;
    std::vector<Base::Handle<Engine::ParticleEmitter>> m_MachineEffs;
    bool m_IsRunning = false;
    int m_MachineAudioId = 0;
    float m_CurSpeed = 0;
    float m_MaxSpeed = 0;
    float m_TargetSpeed = 0;
};

// Scrolls a belt texture with the machine's speed.
class BeltScroll {
public:
    void Scroll(Engine::MeshRenderer* renderer, float speed, float rectify, float dt);
    float value() const { return m_Value; }

private:
    std::shared_ptr<Engine::Material> m_Material;
    float m_Value = 0;
};

// Rotating peelers over a belt.
class FactoryMachine_Normal final : public FactoryMachineController {
public:
    static void Describe(Engine::Fields<FactoryMachine_Normal>& fields);

    float caterpillarValue() const { return m_Belt.value(); }

protected:
    void OnEnable() override;
    void UpdateParts(float dt) override;

private:
    std::vector<Base::Handle<Engine::Node>> m_Peelers;
    Base::Handle<Engine::MeshRenderer> m_CaterpillarRenderer;
    float m_PeelerSeedRectify = 500;
    float m_CaterpillarSeedRectify = 1.1f;
    BeltScroll m_Belt;
};

// Extruders moving up and down over a belt.
class FactoryMachine_Plate final : public FactoryMachineController {
public:
    static void Describe(Engine::Fields<FactoryMachine_Plate>& fields);

protected:
    void OnEnable() override;
    void UpdateParts(float dt) override;

private:
    std::vector<Base::Handle<Engine::Node>> m_Extruders;
    float m_ExtruderSpeed = 2;
    float m_ExtruderYMax = 0.83f;
    float m_ExtruderYMin = 0.58f;
    Base::Handle<Engine::MeshRenderer> m_CaterpillarRenderer;
    float m_CaterpillarSeedRectify = 1.1f;
    float m_ExtruderMoveValue = 0;
    BeltScroll m_Belt;
};

// On every item model: hands a cut plane to the item's materials, so that raw items vanish into a machine's middle
// and products come out of it.
class ItemMaterialController final : public Engine::Component {
public:
    void SetMaterialInfo(Engine::Vec3 planePos, Engine::Vec3 planeNormal);
    void ResetMaterial();

protected:
    void OnAwake() override;

private:
    std::vector<std::shared_ptr<Engine::Material>> m_Materials;
};

} // namespace Brell
