/*
 * Plays clips on the bones below a node, in layers that blend over one another. Each frame
 * AnimationSystem steps the enabled animators: weights and times advance, the states to sample are
 * recorded, the bones are posed if a camera might see them, and due events fire. An animator that
 * was not posed is queued and tested again in the Cameras phase, when it can still be posed from
 * the recorded samples. States are made on first play and kept, so the raw pointers to them in
 * layers and samples stay valid.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/SafeList.h"
#include "base/Statics.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLists.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Lower limit for the divisor when seconds are turned into clip lengths.
constexpr float ShortestClipSeconds = 0.001f;
constexpr float MaxSpeed = 1000;
// How far beyond their reach at rest the meshes may swing, as a share of it, and a little more for small parts.
constexpr float SwingReach = 2;
constexpr float SwingMargin = 0.5f;
// Shadows are drawn down to this height; a light that falls more gently than this slope casts them too far to follow.
constexpr float ShadowFloor = -1;
constexpr float FlattestLight = 0.05f;

} // namespace

// What the enabled cameras could show this frame, shadows included.
class AnimationViews {
public:
    // Without scene lists or cameras the views stay empty, which MayBeSeen takes to mean that
    // everything may be seen.
    void Take()
    {
        m_Views.clear();
        if (const SceneLists* lists = SceneLists::Peek()) {
            for (const Camera* camera : lists->cameras)
                m_Views.push_back({Frustum(camera->projectionMatrix() * camera->viewMatrix()), camera->cullingMask()});
        }
        const Lighting light = Light::current();
        m_Shadows = light.castsShadows;
        m_Light = Normalized(light.direction);
    }

    bool empty() const { return m_Views.empty(); }

    bool MaySee(const Bounds& box, LayerMask layers) const
    {
        Vec3 sweep(0);
        if (m_Shadows) {
            // This also covers light that points upward, and keeps the division below away from
            // zero.
            if (m_Light.y > -FlattestLight)
                return true;
            // Stretches the box along the light until its top reaches the floor. A top at height 1
            // with a light whose y is -0.5 gives 2 / 0.5, so 4 units along the light.
            sweep = m_Light * (std::max(box.max.y - ShadowFloor, 0.0f) / -m_Light.y);
        }
        return std::ranges::any_of(m_Views, [&](const View& view) {
            return (view.layers & layers) != 0 && view.frustum.SeesSwept(box, sweep);
        });
    }

private:
    struct View {
        Frustum frustum;
        LayerMask layers;
    };

    std::vector<View> m_Views;
    Vec3 m_Light{0, -1, 0};
    bool m_Shadows = false;
};

class AnimationSystem {
public:
    AnimationSystem()
    {
        Runtime::AddSystem(Phase::Animation, {this, &AnimationSystem::Step});
        Runtime::AddSystem(Phase::Cameras, {this, &AnimationSystem::PoseOwed});
    }

    void Step()
    {
        m_Owed.clear();
        m_Views.Take();
        // Events fired in Step may enable or disable animators, which changes this list during the
        // walk. Those added now are first stepped in the next frame.
        animators.ForEach([this](Animator* animator) {
            if (!animator->Step(Time::deltaTime(), m_Views))
                m_Owed.emplace_back(animator);
        });
    }

    // After the late updates, where cameras follow what they watch, the posings that waited are done for what a
    // camera can now see.
    void PoseOwed()
    {
        if (m_Owed.empty())
            return;
        // The cameras may have moved since Step, so the earlier views no longer serve.
        m_Views.Take();
        for (const Base::Handle<Animator>& entry : m_Owed) {
            Animator* animator = entry.get();
            // An event may have called Stop or Advance after the animator was queued. Either one
            // poses the bones and clears m_PoseOwed, so the work is not done twice.
            if (animator && animator->m_PoseOwed && animator->isActiveAndEnabled() && animator->MayBeSeen(m_Views))
                animator->PoseFromSamples();
        }
        m_Owed.clear();
    }

    Base::SafeList<Animator*> animators;
    // Kept for their capacity.
    std::vector<MeshRenderer*> meshes;

private:
    AnimationViews m_Views;
    std::vector<Base::Handle<Animator>> m_Owed;
};

namespace {

constinit Base::Static<AnimationSystem> s_System;

// The step is a share of the full range: 0.1 seconds of a 0.5 second fade move the weight by 0.2.
// A fade time of zero or less jumps to the goal.
float Fade(float weight, float goal, float seconds, float fadeSeconds)
{
    return fadeSeconds > 0 ? MoveTowards(weight, goal, seconds / fadeSeconds) : goal;
}

// Moves `pose` the share `weight` of the way to `to`; a whole share takes it there without any arithmetic.
void BlendInto(BonePose& pose, const BonePose& to, float weight)
{
    if (weight >= 1) {
        pose = to;
        return;
    }
    pose = {Lerp(pose.offset, to.offset, weight), Slerp(pose.turn, to.turn, weight),
            Lerp(pose.scale, to.scale, weight)};
}

bool Covers(const BoneMask& mask, const Node* bone, const Node& root)
{
    // Climbs from the bone up to and including the root. A bone whose node is gone is null and
    // counts as not covered.
    for (; bone && bone != root.parent(); bone = bone->parent()) {
        if (std::ranges::find(mask.bones, bone->name()) != mask.bones.end())
            return true;
    }
    return false;
}

} // namespace

// Needs a clip that is not null. m_Callbacks takes its size from m_Clip, because `clip` has been
// moved from, so m_Clip must be initialized first.
AnimationState::AnimationState(ClipPtr clip, int layer)
    : m_Clip(std::move(clip)), m_Layer(layer), m_Callbacks(m_Clip->events.size())
{}

void AnimationState::SetSpeed(float speed)
{
    // Negative speeds and NaN fail the comparison and become 0, so time never runs backward and
    // passed events stay passed.
    m_Speed = speed > 0 ? std::min(speed, MaxSpeed) : 0;
}

void AnimationState::SetEventCallback(int event, Base::Delegate<void()> callback)
{
    if (event >= 0 && event < eventCount())
        m_Callbacks[static_cast<std::size_t>(event)] = std::move(callback);
    else
        Base::Log::Error("The clip {0} has no event {1}.", m_Clip->name(), event);
}

void AnimationState::Rewind()
{
    m_Time = 0;
    m_EventsPassed = 0;
}

// Counts events across all loops. With 3 events and 7 passed, the next is event 1 of loop 2, due
// once m_Time reaches 2 plus its fraction. The result may point to an empty callback, and null
// means that nothing is due.
const Base::Delegate<void()>* AnimationState::TakeDueEvent()
{
    // Without events the divisions below would be by zero. At time 0 nothing is due yet, so an
    // event at 0 fires after the first advance.
    if (m_Callbacks.empty() || m_Time == 0)
        return nullptr;
    const std::uint64_t loop = m_EventsPassed / m_Callbacks.size();
    const std::size_t event = m_EventsPassed % m_Callbacks.size();
    // A clip that does not loop gives each event once.
    if ((loop > 0 && !m_Clip->loop) || static_cast<double>(loop) + m_Clip->events[event] > m_Time)
        return nullptr;
    ++m_EventsPassed;
    return &m_Callbacks[event];
}

void Animator::Describe(Fields<Animator>& fields)
{
    fields.Add("clip", &Animator::m_Clip);
}

void Animator::OnEnable()
{
    s_System->animators.Add(this);
    // An animator that is enabled again carries on with its current state instead of starting its
    // clip anew.
    if (m_Clip && !currentState())
        Play(m_Clip);
}

void Animator::OnDisable()
{
    s_System->animators.Remove(this);
}

// Makes the clip the goal of its layer's cross-fade and returns its state, or null when it cannot
// play. Playing the current clip again does not restart it; only the fade times change.
AnimationState* Animator::Play(const ClipPtr& clip, float fadeSeconds, int layerIndex)
{
    if (!clip || layerIndex < 0 || layerIndex >= LayerCount) {
        Base::Log::Error("{0} cannot play on layer {1}: the clip or the layer is missing.", node().path(), layerIndex);
        return nullptr;
    }

    Layer& layer = LayerAt(layerIndex);
    AnimationState& state = StateOf(clip, layerIndex);
    const bool layerIsOut = !layer.current || (layer.fadingOut && layer.weight == 0);
    // A state that is still fading out keeps its time and so returns without a jump; one that had
    // no visible part starts from the beginning.
    if (layerIsOut || (state.m_Weight == 0 && layer.current != &state))
        state.Rewind();
    // Nothing of this layer shows, so there is nothing to cross-fade from: the state takes the
    // full weight at once and the layer itself fades in.
    if (layerIsOut) {
        for (const auto& other : layer.states)
            other->m_Weight = other.get() == &state ? 1 : 0;
    }
    // A body that had no clip yet has nothing to fade from.
    if (layerIndex == 0 && !layer.current)
        layer.weight = 1;
    // The events that went by while the state was fading out are not owed.
    if (layer.current != &state || layer.fadingOut) {
        // A state rewound above is at time 0, where nothing is due, so it loses none of its events
        // here.
        while (state.TakeDueEvent()) {
        }
    }

    layer.current = &state;
    layer.fadingOut = false;
    layer.crossFadeSeconds = layer.weightFadeSeconds = fadeSeconds;
    return &state;
}

AnimationState* Animator::Restart(const ClipPtr& clip, float fadeSeconds, int layer)
{
    AnimationState* state = Play(clip, fadeSeconds, layer);
    // Play may have let a running state go on. Its weight is kept, so only its time jumps back.
    if (state)
        state->Rewind();
    return state;
}

void Animator::FadeOutLayer(int layer, float fadeSeconds)
{
    // `current` stays set, so the clip goes on moving while it fades, but FireEvents is silent for
    // the layer.
    LayerAt(layer).fadingOut = true;
    LayerAt(layer).weightFadeSeconds = fadeSeconds;
}

void Animator::Stop()
{
    for (Layer& layer : m_Layers) {
        layer.current = nullptr;
        layer.weight = 0;
        for (const auto& state : layer.states)
            state->m_Weight = 0;
    }
    // With all weights at 0 no samples are taken, which puts each bone back to its rest pose.
    PoseBones();
}

void Animator::SetMask(int layer, std::shared_ptr<const BoneMask> mask)
{
    LayerAt(layer).mask = std::move(mask);
    ApplyMasks();
}

// Unlike Step, poses the bones whether or not a camera can see them.
void Animator::Advance(float seconds)
{
    if (std::ranges::none_of(m_Layers, &Layer::current))
        return;
    for (Layer& layer : m_Layers)
        AdvanceLayer(layer, seconds);
    // The bones are posed before the events fire, so callbacks find them where the clip has them
    // at that moment.
    PoseBones();
    for (Layer& layer : m_Layers)
        FireEvents(layer);
}

// Returns false when the posing is still owed.
bool Animator::Step(float seconds, const AnimationViews& views)
{
    if (std::ranges::none_of(m_Layers, &Layer::current))
        return true;
    for (Layer& layer : m_Layers)
        AdvanceLayer(layer, seconds);
    // Recorded even when unseen, so that a later PoseOwed shows this moment, whatever the events
    // below change in the states.
    TakeSamples();
    const bool posed = MayBeSeen(views);
    if (posed)
        PoseFromSamples();
    for (Layer& layer : m_Layers)
        FireEvents(layer);
    return posed;
}

bool Animator::MayBeSeen(const AnimationViews& views)
{
    if (views.empty())
        return true;
    if (m_ReachVersion != node().subtreeVersion())
        MeasureReach();
    // A reach of 0 means that no limit could be given, and the animator is then posed every time.
    return m_Reach <= 0 || views.MaySee(Bounds::Around(node().position(), Vec3(2 * m_Reach)), m_MeshLayers);
}

// What the meshes reach at rest, from wherever the bones stand now, with room for the swings of the clips.
void Animator::MeasureReach()
{
    // Set before the early return below, so that a body with colliders is not searched again until
    // its subtree changes.
    m_ReachVersion = node().subtreeVersion();
    m_Reach = 0;
    m_MeshLayers = 0;
    // A collider that a bone carries moves with the pose, and what it touches is the game's to know.
    for (const Bone& bone : m_Bones) {
        if (bone.node && bone.node->GetComponentInChildren<Collider>(Inactive::Include))
            return;
    }
    std::vector<MeshRenderer*>& meshes = s_System->meshes;
    meshes.clear();
    node().CollectComponentsInChildren(meshes, Inactive::Include);
    const Vec3 origin = node().position();
    float farthest = 0;
    for (const MeshRenderer* mesh : meshes) {
        const Bounds& box = mesh->bounds();
        m_MeshLayers |= MaskOf(mesh->node().layer());
        // Each bit of `corner` picks one axis: 5 is 101 in binary, so the maximum of x and z and
        // the minimum of y.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z);
            farthest = std::max(farthest, glm::distance(origin, point));
        }
    }
    // The list is shared by all animators; emptying it leaves no pointers to meshes that may go
    // away.
    meshes.clear();
    // A farthest corner at distance 1 gives a reach of 2.5.
    if (m_MeshLayers != 0)
        m_Reach = farthest * SwingReach + SwingMargin;
}

// There is one state per clip and layer. Each is allocated on its own, so references to it survive
// the growth of the list.
AnimationState& Animator::StateOf(const ClipPtr& clip, int layer)
{
    auto& states = LayerAt(layer).states;
    for (const auto& state : states) {
        if (state->m_Clip == clip)
            return *state;
    }
    Bind(*states.emplace_back(std::make_unique<AnimationState>(clip, layer)));
    return *states.back();
}

// A bone is looked for below the animator's node first; the node itself answers to its own name, to `.` and to no name,
// so that a part can swing or stamp as a whole. Tracks for bones that this model lacks are left out.
Node* Animator::FindBone(std::string_view name) const
{
    if (name.empty() || name == ".")
        return &node();
    if (Node* found = node().FindDescendant(name))
        return found;
    return node().name() == name ? &node() : nullptr;
}

// Gives the state a track table with the same indices as m_Bones, which all states of all layers
// share.
void Animator::Bind(AnimationState& state)
{
    for (const BoneTrack& track : state.clip().tracks) {
        Node* found = FindBone(track.bone);
        if (!found)
            continue;
        const auto known = std::ranges::find_if(m_Bones, [&](const Bone& bone) { return bone.node.get() == found; });
        // Taken before push_back, which would invalidate `known`. For a new bone this is the old
        // size, and so the index it is about to get.
        const auto index = static_cast<std::size_t>(known - m_Bones.begin());
        // The transform at the first binding becomes the rest pose that all clips are added to.
        if (known == m_Bones.end())
            m_Bones.push_back({found, {found->localPosition(), found->localRotation(), found->localScale()}});
        // Bones without a track in this clip keep an empty entry.
        state.m_Tracks.resize(m_Bones.size());
        state.m_Tracks[index] = {&track, {}};
    }
    // Bones added above have no mask flags yet.
    ApplyMasks();
}

void Animator::ApplyMasks()
{
    for (Bone& bone : m_Bones) {
        // The flags are worked out here because Covers compares names all the way up the tree, too
        // much work for each posing.
        for (std::size_t i = 0; i < m_Layers.size(); ++i)
            bone.inMask[i] = !m_Layers[i].mask || Covers(*m_Layers[i].mask, bone.node.get(), node());
    }
}

void Animator::AdvanceLayer(Layer& layer, float seconds)
{
    if (!layer.current)
        return;
    layer.weight = Fade(layer.weight, layer.fadingOut ? 0 : 1, seconds, layer.weightFadeSeconds);
    for (const auto& state : layer.states) {
        const bool isCurrent = state.get() == layer.current;
        // Most of a layer's states are all out and stay so.
        if (!isCurrent && state->m_Weight == 0)
            continue;
        state->m_Weight = Fade(state->m_Weight, isCurrent ? 1 : 0, seconds, layer.crossFadeSeconds);
        // Time counts clip lengths, not seconds: half a second at speed 2 in a clip of 4 seconds
        // adds 0.25.
        if (isCurrent || state->m_Weight > 0)
            state->m_Time += double{seconds} * state->m_Speed / std::max(state->clip().length, ShortestClipSeconds);
    }
}

BonePose Animator::SampleLayer(std::span<const Sample> samples, std::size_t bone)
{
    BonePose pose;
    for (const Sample& sample : samples) {
        auto& tracks = sample.state->m_Tracks;
        // The table may be shorter than m_Bones, when other clips have added bones since this
        // state was bound.
        AnimationState::BoundTrack* bound = bone < tracks.size() ? &tracks[bone] : nullptr;
        // A state without a track for this bone still takes part, as the rest pose; skipping it
        // would distort the shares of the others.
        if (bound && bound->track)
            BlendInto(pose, bound->track->Sample(sample.time, sample.loop, bound->cursor), sample.share);
        else
            BlendInto(pose, BonePose{}, sample.share);
    }
    return pose;
}

void Animator::TakeSamples()
{
    // Which states each layer samples, at what time and with what share, is the same for every bone.
    m_Samples.clear();
    for (std::size_t i = 0; i < m_Layers.size(); ++i) {
        // The samples of layer i run from m_FirstSample[i] up to m_FirstSample[i + 1]. A layer
        // without weight has an empty range.
        m_FirstSample[i] = m_Samples.size();
        m_SampledWeights[i] = m_Layers[i].weight;
        if (m_Layers[i].weight <= 0)
            continue;
        float total = 0;
        for (const auto& state : m_Layers[i].states) {
            if (state->m_Weight == 0)
                continue;
            const bool loop = state->clip().loop;
            // Whole loops are dropped while the time is still a double, so a clip that has run for
            // long keeps its precision. A clip that does not loop holds its end.
            const auto time = static_cast<float>(loop ? glm::fract(state->m_Time) : std::min(state->m_Time, 1.0));
            total += state->m_Weight;
            // Blending in turn needs the share of the running total. Weights 1, 1 and 2 give
            // shares 1, 1/2 and 1/2, which end up as 1/4, 1/4 and 1/2.
            m_Samples.push_back({state.get(), time, state->m_Weight / total, loop});
        }
    }
    m_FirstSample[LayerCount] = m_Samples.size();
    m_PoseOwed = true;
}

void Animator::PoseFromSamples()
{
    m_PoseOwed = false;
    const std::span<const Sample> samples(m_Samples);
    for (std::size_t index = 0; index < m_Bones.size(); ++index) {
        const Bone& bone = m_Bones[index];
        Node* node = bone.node.get();
        // The entry of a lost node stays in m_Bones, since the track tables depend on the indices.
        if (!node)
            continue;
        BonePose pose;
        for (std::size_t i = 0; i < m_Layers.size(); ++i) {
            // Later layers go over earlier ones: at full weight a layer replaces what lies below
            // it.
            if (m_SampledWeights[i] > 0 && bone.inMask[i]) {
                const auto layer = samples.subspan(m_FirstSample[i], m_FirstSample[i + 1] - m_FirstSample[i]);
                BlendInto(pose, SampleLayer(layer, index), m_SampledWeights[i]);
            }
        }
        // Built from the rest pose each time, so nothing adds up from frame to frame.
        node->SetLocalTransform(bone.rest.offset + pose.offset, bone.rest.turn * pose.turn,
                                bone.rest.scale * pose.scale);
    }
}

void Animator::PoseBones()
{
    TakeSamples();
    PoseFromSamples();
}

// A callback may play, fade or disable anything, so each event asks again whether the state still holds.
void Animator::FireEvents(Layer& layer)
{
    AnimationState* state = layer.current;
    while (state && state == layer.current && !layer.fadingOut && isActiveAndEnabled()) {
        const auto* callback = state->TakeDueEvent();
        if (!callback)
            return;
        // The callback is copied because it may replace itself through SetEventCallback while it
        // runs. Guard logs an exception, and the remaining events still fire.
        if (*callback)
            Base::Guard("Clip event", Base::Delegate<void()>(*callback));
    }
}

// Makes the component and both asset types known to the registry.
void RegisterAnimation(Registry& registry)
{
    registry.components.Add<Animator>();
    registry.assets.Add<AnimationClip, BoneMask>();
}

} // namespace Engine
