/*
 * Plays sounds by clip name on engine audio sources, flat or placed in the world. SetAudio makes
 * or reuses the source, clears the previous clip, registers the unit under a new id and starts the
 * load; when the load ends, the clip is fetched and played, and a timer set to its length reports
 * the end. A shared table of active units keeps them alive while they play. Pausing turns the
 * timer into a remaining time, which resuming posts again. Releasing undoes all of it and offers a
 * pooled unit back to its pool.
 */
#include "shell/audio/AudioUnit.h"

#include "base/Statics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "foundation/pools/ObjectPool.h"
#include "foundation/timing/Timer.h"
#include "kernel/log/Debugger.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"

#include <unordered_map>

namespace Brell {

namespace {

struct Units {
    // Holds strong references, so a playing unit lives on even when its caller keeps nothing but
    // the id.
    std::unordered_map<int, AudioUnit::Ptr> active;
    // Raised before use, so the first id is 1; 0 and -1 never name an active unit. No id is given
    // out twice, which lets callbacks tell an old play from a new one.
    int nextID = 0;
};

constinit Base::Static<Units> s_Units;

} // namespace

AudioUnit::~AudioUnit()
{
    // A looping sound's timer repeats for ever and would keep firing after the unit is gone.
    if (m_TimeItemID > 0)
        Timer::Cancel(m_TimeItemID);
}

AudioUnit::Ptr AudioUnit::GetAudioUnitByID(int id)
{
    const auto found = s_Units->active.find(id);
    return found == s_Units->active.end() ? nullptr : found->second;
}

AudioUnit::Ptr AudioUnit::Allocate()
{
    Ptr unit = ObjectPool<AudioUnit>::S().Allocate();
    if (unit)
        unit->m_UsedCache = true;
    return unit;
}

void AudioUnit::ReleaseAll()
{
    // Release erases from the active table, so the loop runs over a copy; erasing while iterating
    // the table itself would invalidate the iterator.
    std::vector<Ptr> active;
    for (const auto& [id, unit] : s_Units->active)
        active.push_back(unit);
    for (const Ptr& unit : active)
        unit->Release();
}

Run<int> AudioUnit::Callback(void (AudioUnit::*method)())
{
    // The weak pointer keeps a pending timer from holding the unit alive; once the unit is gone,
    // the tick does nothing. The timer's int argument is ignored.
    return [weak = weak_from_this(), method](int) {
        if (const Ptr unit = weak.lock())
            (unit.get()->*method)();
    };
}

int AudioUnit::SetAudio(Engine::Node* root, std::string_view name, bool loop,
                        std::shared_ptr<Engine::AudioMixerGroup> group)
{
    if (name.empty() || name == m_AudioName)
        return m_ID;
    const Ptr self = shared_from_this();
    InitAudioSource(root, name);
    // A reused unit may have played in the other group before.
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->SetOutputGroup(std::move(group));
    // Cleaning resets the id and drops the finish listener, so it must come before Register, and
    // listeners for the new clip have to be set after SetAudio returns.
    CleanResources();
    Register();
    // Kept in a local because a load that fails at once releases the unit and sets m_ID back to -1
    // before the return.
    const int id = m_ID;
    m_IsLoop = loop;
    m_AudioName = name;
    m_Loader = std::make_unique<ResLoader>();
    ResPath::AddResByName(m_Loader.get(), name);
    m_Loader->StartLoad([weak = weak_from_this(), id] {
        // A unit may be reused for another clip before this load ends. If the load began under id
        // 7 and the unit now has id 8, the result is ignored.
        if (const Ptr unit = weak.lock(); unit && unit->m_ID == id)
            unit->OnResLoadFinish();
    });
    return id;
}

void AudioUnit::Register()
{
    Units& units = *s_Units;
    m_ID = ++units.nextID;
    units.active[m_ID] = shared_from_this();
}

float AudioUnit::clipSeconds() const
{
    // A clip of 3 s gives 3.2 s; without a clip only the margin of 0.2 s is left.
    return (m_AudioClip ? m_AudioClip->length() : 0.0f) + EndMargin;
}

void AudioUnit::OnResLoadFinish()
{
    m_AudioClip = ResPath::GetResourceByName<const Engine::AudioClip>(&ResourceMgr::S(), m_AudioName);
    if (!m_AudioClip) {
        DruneEngine::Debugger::LogError("Asset Is Invalid AudioClip:" + m_AudioName);
        Release();
        return;
    }
    PlayAudioClip();
}

void AudioUnit::PlayAudioClip()
{
    Engine::AudioSource* source = m_AudioSource.get();
    // No source is left when SetAudio got a null root for a new flat unit, or when the source was
    // destroyed during the load. The unit then releases itself instead of staying registered.
    if (!source || !m_AudioClip) {
        Release();
        return;
    }
    source->SetClip(m_AudioClip);
    source->SetLoop(m_IsLoop);
    if (m_IsPause) {
        // Paused while the clip loaded: it waits, whole, for Resume.
        m_LeftDelayTime = clipSeconds();
        return;
    }
    PostEndTimer(clipSeconds(), m_IsLoop ? Timer::Forever : 1, Callback(&AudioUnit::OnSoundPlayFinish));
    source->SetEnabled(true);
    source->Play();
}

void AudioUnit::PostEndTimer(float delay, int repeat, Run<int> callback)
{
    // A unit has one end timer at a time; a leftover one would report an extra end.
    if (m_TimeItemID > 0)
        Timer::Cancel(m_TimeItemID);
    m_TimeItemID = Timer::S()->Post2Really(std::move(callback), delay, repeat);
}

void AudioUnit::OnSoundPlayFinish()
{
    // The listener may release the unit, and the table's reference may be the last; this one keeps
    // the members valid until the return.
    const Ptr self = shared_from_this();
    const int id = m_ID;
    ++m_PlayCount;
    // Called through a copy, because the listener may replace or clear m_OnFinishListener while it
    // runs.
    if (Run<int> listener = m_OnFinishListener)
        listener(id);
    // The listener may have released the unit or started another clip on it; either is its own affair now.
    if (m_ID != id)
        return;
    // A looping sound whose source died with its parent would otherwise play on for ever.
    if (!m_IsLoop || !m_AudioSource.get())
        Release();
}

// Ends the play that a pause interrupted. The resumed timer covers just the rest of that play, so
// a loop that is still the same play goes back to a repeating timer of full length.
void AudioUnit::OnResumeTimeTick()
{
    const Ptr self = shared_from_this();
    m_TimeItemID = -1;
    const int id = m_ID;
    OnSoundPlayFinish();
    if (m_IsLoop && id > 0 && m_ID == id)
        PostEndTimer(clipSeconds(), Timer::Forever, Callback(&AudioUnit::OnSoundPlayFinish));
}

void AudioUnit::Pause()
{
    if (m_IsPause)
        return;
    // -1 means that no timer was pending, as while the clip still loads; Resume then posts none.
    m_LeftDelayTime = -1;
    if (m_TimeItemID > 0) {
        // Due time minus current time: a timer due at 12.5 and paused at 10 leaves 2.5. An overdue
        // one is held at 0, since a negative value would read as "no timer" and the end would
        // never be reported.
        if (const Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(m_TimeItemID))
            m_LeftDelayTime = std::max(0.0f, item->sortScore() - Timer::S()->currentUnScaleTime());
        Timer::Cancel(m_TimeItemID);
        m_TimeItemID = -1;
    }
    m_IsPause = true;
    if (Engine::AudioSource* source = m_AudioSource.get(); source && source->enabled())
        source->Pause();
}

void AudioUnit::Resume()
{
    if (!m_IsPause)
        return;
    m_IsPause = false;
    if (m_LeftDelayTime >= 0)
        PostEndTimer(m_LeftDelayTime, 1, Callback(&AudioUnit::OnResumeTimeTick));
    m_LeftDelayTime = -1;
    Engine::AudioSource* source = m_AudioSource.get();
    // Without a clip the load has not finished; PlayAudioClip will start the sound itself, now
    // that the pause flag is down.
    if (!source || !source->clip())
        return;
    source->SetEnabled(true);
    // A sound paused while it loaded was never started, so it needs Play rather than UnPause.
    if (source->isPaused())
        source->UnPause();
    else
        source->Play();
}

void AudioUnit::CleanResources()
{
    // Erasing the unit from the table below may drop the last other reference to it.
    const Ptr self = shared_from_this();
    // Taken out before the call, so a listener that releases the unit again is not called twice.
    // It runs while the id is still registered and can look the unit up.
    if (Run<int> listener = std::exchange(m_OnStopListener, nullptr))
        listener(m_ID);
    if (m_ID > 0)
        s_Units->active.erase(m_ID);
    m_ID = -1;
    m_AudioName.clear();
    m_PlayCount = 0;
    m_OnFinishListener = nullptr;
    m_IsPause = false;
    m_LeftDelayTime = -1;
    if (m_TimeItemID > 0)
        Timer::Cancel(m_TimeItemID);
    m_TimeItemID = -1;
    // The source is stopped only while it still holds this unit's clip; a clip set on it by other
    // code plays on.
    if (Engine::AudioSource* source = m_AudioSource.get(); source && m_AudioClip && source->clip() == m_AudioClip) {
        if (source->enabled())
            source->Stop();
        source->SetClip(nullptr);
    }
    m_AudioClip.reset();
    m_Loader.reset();
}

void AudioUnit::Release()
{
    const Ptr self = shared_from_this();
    CleanResources();
    // A unit that did not come from a pool skips Recycle and loses its source directly.
    if (!m_UsedCache || !Recycle())
        DestroySource();
}

bool AudioUnit::Recycle()
{
    return ObjectPool<AudioUnit>::S().Recycle(shared_from_this());
}

void AudioUnit::Reset2Cache()
{
    // The source is kept, silent and disabled, so that the next SetAudio finds it and need not add
    // a component. PlayAudioClip enables it again.
    Engine::AudioSource* source = m_AudioSource.get();
    if (!source)
        return;
    if (source->enabled())
        source->Stop();
    source->SetClip(nullptr);
    source->SetEnabled(false);
}

void AudioUnit::DestroySource()
{
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->Destroy();
    m_AudioSource = nullptr;
}

void AudioUnit::InitAudioSource(Engine::Node* root, std::string_view)
{
    // An existing source stays where it is, whatever root a later call passes.
    if (!m_AudioSource.get() && root)
        m_AudioSource = root->AddComponent<Engine::AudioSource>();
}

void AudioUnit::SetVolume(float volume)
{
    // Without a source the value is dropped, not remembered, so set it after SetAudio.
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->SetVolume(volume);
}

void AudioUnit::SetPitch(float pitch)
{
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->SetPitch(pitch);
}

void AudioUnit::PlayShoot()
{
    Engine::AudioSource* source = m_AudioSource.get();
    // Does nothing while the clip is still loading.
    if (!source || !m_AudioClip)
        return;
    PostEndTimer(clipSeconds(), 1, Callback(&AudioUnit::OnSoundPlayFinish));
    source->PlayOneShot(m_AudioClip);
}

AudioUnit::Ptr AudioUnit3D::Allocate()
{
    std::shared_ptr<AudioUnit3D> unit = ObjectPool<AudioUnit3D>::S().Allocate();
    if (unit)
        unit->m_UsedCache = true;
    return unit;
}

void AudioUnit3D::SetDistances(float min, float max)
{
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->SetDistances(min, max);
}

void AudioUnit3D::InitAudioSource(Engine::Node* parent, std::string_view name)
{
    // The unit makes a node of its own, so that each sound can stand in its own place.
    if (!m_AudioSource.get()) {
        Engine::Node& node = Engine::Node::Create(std::string(name));
        node.SetTag(Tag);
        auto& source = node.AddComponent<Engine::AudioSource>();
        source.SetPositional(true);
        m_AudioSource = source;
    }
    Engine::Node& node = m_AudioSource->node();
    // A reused node still has its last name, parent and offset; all are reset here. With a null
    // parent it stays where it was.
    if (parent) {
        node.SetName(std::string(name));
        node.SetParent(parent);
        node.SetLocalPosition(Engine::Vec3(0));
        node.SetLocalRotation(Engine::Quat(1, 0, 0, 0));
        node.SetLocalScale(Engine::Vec3(1));
    }
}

bool AudioUnit3D::Recycle()
{
    return ObjectPool<AudioUnit3D>::S().Recycle(std::static_pointer_cast<AudioUnit3D>(shared_from_this()));
}

void AudioUnit3D::DestroySource()
{
    // The node was made for this source and goes with it, whereas a flat unit removes just its
    // component from a root it does not own.
    if (Engine::AudioSource* source = m_AudioSource.get())
        source->node().Destroy();
    m_AudioSource = nullptr;
}

} // namespace Brell
