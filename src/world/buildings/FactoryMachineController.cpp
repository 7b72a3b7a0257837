/*
 * Drives the moving parts, looping sound and particle effects of factory machines, and sets the
 * cut plane on item materials. SetMachineState and SetMaxSpeed change only the target speed;
 * UpdateMachine, called each frame, handles the sound and then lets the subclass's UpdateParts
 * ease the current speed and move its parts by it. Both subclasses call EaseSpeed first and end by
 * scrolling their belt through BeltScroll. ItemMaterialController stands apart: it collects the
 * materials on awake and then switches the cut on or off for all of them.
 */
#include "world/buildings/FactoryMachineController.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "shell/audio/AudioModule.h"
#include "world/buildings/BuildingLinks.h"

#include <algorithm>
#include <cmath>

namespace Brell {

using Engine::Vec3;

namespace {

constexpr float AudibleSpeed = 0.1f;
// A whole number, so on a repeating texture the wrap does not show.
constexpr float BeltWrap = 100;

// A missing point yields the world origin instead of an error.
Vec3 PositionOf(const Base::Handle<Engine::Node>& point)
{
    const Engine::Node* node = point.get();
    return node ? node->position() : Vec3(0);
}

} // namespace

void FactoryMachineController::Describe(Engine::Fields<FactoryMachineController>& fields)
{
    fields.Add("m_InPos", &FactoryMachineController::m_InPos)
        .Add("m_MiddlePos", &FactoryMachineController::m_MiddlePos)
        .Add("m_OutPos", &FactoryMachineController::m_OutPos)
        .Add("m_EndPos", &FactoryMachineController::m_EndPos)
        .Add("m_MachineAudioName", &FactoryMachineController::m_MachineAudioName)
        .Add("m_MachineEffs", &FactoryMachineController::m_MachineEffs);
}

Vec3 FactoryMachineController::inPos() const
{
    return PositionOf(m_InPos);
}

Vec3 FactoryMachineController::outPos() const
{
    return PositionOf(m_OutPos);
}

Vec3 FactoryMachineController::endPos() const
{
    return PositionOf(m_EndPos);
}

void FactoryMachineController::SetMaxSpeed(float speed)
{
    m_MaxSpeed = speed;
    // A stopped machine keeps target 0; the stored maximum takes effect at the next
    // SetMachineState(true).
    m_TargetSpeed = m_IsRunning ? speed : 0;
}

void FactoryMachineController::SetMachineState(bool on)
{
    m_IsRunning = on;
    m_TargetSpeed = on ? m_MaxSpeed : 0;
    // Stopping ends the effects at once, while starting leaves them off until SetEffectShow(true)
    // is called. The current speed is not touched, so the parts run down gradually.
    if (!on)
        SetEffectShow(false);
}

void FactoryMachineController::SetEffectShow(bool show)
{
    for (const auto& handle : m_MachineEffs) {
        if (Engine::ParticleEmitter* effect = handle.get())
            show ? effect->Play() : effect->Stop();
    }
}

void FactoryMachineController::UpdateMachine(float dt)
{
    IBuildingSounds* sounds = BuildingLinks::Get().sounds;
    // Tests the speed left by the previous frame, because UpdateParts eases it afterwards. The
    // sound therefore outlasts the stop: from speed 1 towards 0 it takes about 2.3 s to fall below
    // 0.1.
    if (std::abs(m_CurSpeed) > AudibleSpeed) {
        // An id above 0 marks a loop that has been started, which is resumed and not started
        // again. While the id is 0, each audible frame tries to start one.
        if (m_MachineAudioId > 0 && sounds)
            sounds->Resume(m_MachineAudioId);
        else if (sounds)
            m_MachineAudioId = sounds->PlayLoop3D(m_MachineAudioName, node());
    } else if (m_MachineAudioId > 0 && sounds) {
        sounds->Pause(m_MachineAudioId);
    }
    UpdateParts(dt);
}

bool FactoryMachineController::EaseSpeed(float dt)
{
    if (m_MaxSpeed == 0)
        return false;
    // Covers the fraction dt of the remaining gap: from 0 towards 2 with dt 0.02, the speed
    // becomes 0.04. The clamp keeps a long frame from overshooting the target.
    m_CurSpeed += std::clamp(dt, 0.0f, 1.0f) * (m_TargetSpeed - m_CurSpeed);
    return true;
}

void FactoryMachineController::OnDestroy()
{
    IBuildingSounds* sounds = BuildingLinks::Get().sounds;
    if (m_MachineAudioId > 0 && sounds)
        sounds->Stop(m_MachineAudioId);
    // Clearing the id keeps a stopped loop from being resumed or stopped again.
    m_MachineAudioId = 0;
}

void BeltScroll::Scroll(Engine::MeshRenderer* renderer, float speed, float rectify, float dt)
{
    if (!renderer)
        return;
    // The material is fetched once and kept, and asked for again only while there is none.
    if (!m_Material)
        m_Material = renderer->material();
    // The wrap keeps the offset small, so float precision does not fade as the belt runs. At speed
    // 1, factor 1.1 and dt 0.02 the offset grows by 0.022, so 99.99 becomes 0.012, the same place
    // on a repeating texture as 100.012.
    m_Value = std::fmod(m_Value + speed * rectify * dt, BeltWrap);
    if (m_Material)
        m_Material->SetVector("_MainTex_ST", Engine::Vec4(1, 1, m_Value, 0));
}

void FactoryMachine_Normal::Describe(Engine::Fields<FactoryMachine_Normal>& fields)
{
    fields.Inherit<FactoryMachineController>()
        .Add("m_Peelers", &FactoryMachine_Normal::m_Peelers)
        .Add("m_CaterpillarRenderer", &FactoryMachine_Normal::m_CaterpillarRenderer)
        .Add("m_PeelerSeedRectify", &FactoryMachine_Normal::m_PeelerSeedRectify)
        .Add("m_CaterpillarSeedRectify", &FactoryMachine_Normal::m_CaterpillarSeedRectify);
}

void FactoryMachine_Normal::OnEnable()
{
    // Replaces whatever name the m_MachineAudioName field held, before UpdateMachine uses it to
    // start the loop.
    m_MachineAudioName = AudioID::AUDIO_MACHINE1;
}

void FactoryMachine_Normal::UpdateParts(float dt)
{
    if (!EaseSpeed(dt))
        return;
    for (const auto& handle : m_Peelers) {
        // With the default factor of 500, speed 1 and dt 0.02 turn a peeler by 10 about its z
        // axis.
        if (Engine::Node* peeler = handle.get())
            peeler->Rotate(Vec3(0, 0, m_PeelerSeedRectify * m_CurSpeed * dt));
    }
    m_Belt.Scroll(m_CaterpillarRenderer.get(), m_CurSpeed, m_CaterpillarSeedRectify, dt);
}

void FactoryMachine_Plate::Describe(Engine::Fields<FactoryMachine_Plate>& fields)
{
    fields.Inherit<FactoryMachineController>()
        .Add("m_Extruders", &FactoryMachine_Plate::m_Extruders)
        .Add("m_ExtruderSpeed", &FactoryMachine_Plate::m_ExtruderSpeed)
        .Add("m_ExtruderYMax", &FactoryMachine_Plate::m_ExtruderYMax)
        .Add("m_ExtruderYMin", &FactoryMachine_Plate::m_ExtruderYMin)
        .Add("m_CaterpillarRenderer", &FactoryMachine_Plate::m_CaterpillarRenderer)
        .Add("m_CaterpillarSeedRectify", &FactoryMachine_Plate::m_CaterpillarSeedRectify);
}

void FactoryMachine_Plate::OnEnable()
{
    m_MachineAudioName = AudioID::AUDIO_MACHINE1;
}

void FactoryMachine_Plate::UpdateParts(float dt)
{
    if (!EaseSpeed(dt))
        return;
    for (std::size_t i = 0; i < m_Extruders.size(); ++i) {
        Engine::Node* extruder = m_Extruders[i].get();
        if (!extruder)
            continue;
        m_ExtruderMoveValue += m_CurSpeed * m_ExtruderSpeed * dt;
        // The index term sets the extruders apart in phase, so they do not move as one.
        const float phase = std::sin(m_ExtruderMoveValue + m_ExtruderSpeed * static_cast<float>(i));
        Vec3 at = extruder->localPosition();
        // Negative sines are clamped to 0, so an extruder rests at the top for half of its cycle
        // and dips during the other half. With the default heights, a phase of 0.5 gives 0.83 -
        // 0.25 * 0.5 = 0.705, and a phase of 1 gives 0.58.
        at.y = m_ExtruderYMax + (m_ExtruderYMin - m_ExtruderYMax) * std::clamp(phase, 0.0f, 1.0f);
        extruder->SetLocalPosition(at);
    }
    m_Belt.Scroll(m_CaterpillarRenderer.get(), m_CurSpeed, m_CaterpillarSeedRectify, dt);
}

void ItemMaterialController::OnAwake()
{
    // Clearing first avoids duplicates if this runs again. A renderer without a material leaves an
    // empty entry, which the two methods below skip.
    m_Materials.clear();
    for (Engine::MeshRenderer* renderer : node().GetComponentsInChildren<Engine::MeshRenderer>())
        m_Materials.push_back(renderer->material());
}

// Both vectors are stored with w = 0. The cut stays on until ResetMaterial, so an item that is to
// be shown whole again needs that call.
void ItemMaterialController::SetMaterialInfo(Vec3 planePos, Vec3 planeNormal)
{
    for (const auto& material : m_Materials) {
        if (!material)
            continue;
        material->SetVector("_PlanePos", Engine::Vec4(planePos, 0));
        material->SetVector("_PlaneNormal", Engine::Vec4(planeNormal, 0));
        material->SetFloat("_OpenCut", 1);
    }
}

void ItemMaterialController::ResetMaterial()
{
    for (const auto& material : m_Materials) {
        if (!material)
            continue;
        material->SetVector("_PlanePos", Engine::Vec4(0));
        material->SetVector("_PlaneNormal", Engine::Vec4(0));
        material->SetFloat("_OpenCut", 0);
    }
}

} // namespace Brell
