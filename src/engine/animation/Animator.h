#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

class AnimationSystem;
class AnimationViews;
struct Registry;

using ClipPtr = std::shared_ptr<const AnimationClip>;

// One clip on one layer of an animator. It lasts as long as the animator, and keeps its speed and callbacks.
class AnimationState final : public Base::Tracked {
public:
    AnimationState(ClipPtr clip, int layer);

    const AnimationClip& clip() const { return *m_Clip; }
    int layer() const { return m_Layer; }
    // In lengths of the clip; it goes on rising from loop to loop.
    double normalizedTime() const { return m_Time; }
    float weight() const { return m_Weight; }
    float speed() const { return m_Speed; }
    // Never below 0.
    void SetSpeed(float speed);

    int eventCount() const { return static_cast<int>(m_Callbacks.size()); }
    // Replaces the callback of one of the clip's events. It is called once for each loop passed, while this is the
    // current state of a layer that is not fading out. An event that the clip lacks is an error.
    void SetEventCallback(int event, Base::Delegate<void()> callback);

private:
    friend class Animator;

    void Rewind();
    // Moves past the next event whose time has come and gives its callback; null when none is due.
    const Base::Delegate<void()>* TakeDueEvent();

    ClipPtr m_Clip;
    int m_Layer;
    std::vector<Base::Delegate<void()>> m_Callbacks;
    struct BoundTrack {
        const BoneTrack* track = nullptr;
        BoneTrack::Cursor cursor;
    };

    // For each of the animator's bones, its track in the clip (or null) and where it was sampled last.
    std::vector<BoundTrack> m_Tracks;
    double m_Time = 0;
    std::uint64_t m_EventsPassed = 0;
    float m_Weight = 0;
    float m_Speed = 1;
};

// Plays clips on its own node and the nodes below it, on scaled time, while it is enabled. Layer 0 moves the whole
// body; layer 1 starts at weight 0 and overrides the bones of its mask. A bone's rest pose is where it stands when a
// clip first names it.
//
// The bones show only in what a camera draws, so while no camera can see the animator's meshes, nor their shadows,
// the frame's posing waits: the clips still move on and fire their events, and the bones take the frame's pose as
// soon as a camera could see them, before anything is drawn. Without a camera, and wherever a bone carries a
// collider, every frame poses.
class Animator final : public Component {
public:
    static constexpr int LayerCount = 2;

    static void Describe(Fields<Animator>& fields);

    // Cross-fades to the clip, and brings a faded layer back. A whole fade takes `fadeSeconds`, so a clip that is
    // partly in needs less; only one that is all out starts from its beginning. Null, with an error, for a null clip or
    // an unknown layer.
    AnimationState* Play(const ClipPtr& clip, float fadeSeconds = 0, int layer = 0);
    // The same, but always from the beginning.
    AnimationState* Restart(const ClipPtr& clip, float fadeSeconds = 0, int layer = 0);
    void FadeOutLayer(int layer, float fadeSeconds);
    // Ends every clip and returns to the rest pose.
    void Stop();

    // A layer without a mask moves every bone. These three throw for an unknown layer.
    void SetMask(int layer, std::shared_ptr<const BoneMask> mask);
    AnimationState* currentState(int layer = 0) const { return LayerAt(layer).current; }
    float layerWeight(int layer) const { return LayerAt(layer).weight; }

    // The clip that starts by itself whenever the animator is enabled with nothing playing.
    const ClipPtr& defaultClip() const { return m_Clip; }

    // Moves the clips on, poses the bones and fires the events. Every frame does this; call it only for a still
    // picture.
    void Advance(float seconds);

private:
    friend class AnimationSystem;

    struct Layer {
        std::vector<std::unique_ptr<AnimationState>> states;
        AnimationState* current = nullptr;
        std::shared_ptr<const BoneMask> mask;
        float weight = 0;
        float weightFadeSeconds = 0;
        float crossFadeSeconds = 0;
        bool fadingOut = false;
    };

    struct Bone {
        Base::Handle<Node> node;
        BonePose rest;
        std::array<bool, LayerCount> inMask{};
    };

    // A state that has weight, as every bone samples it in one posing.
    struct Sample {
        AnimationState* state;
        float time;
        // Of what the layer's earlier states and this one give together.
        float share;
        bool loop;
    };

    void OnEnable() override;
    void OnDisable() override;

    Layer& LayerAt(int layer) { return m_Layers.at(static_cast<std::size_t>(layer)); }
    const Layer& LayerAt(int layer) const { return m_Layers.at(static_cast<std::size_t>(layer)); }
    AnimationState& StateOf(const ClipPtr& clip, int layer);
    Node* FindBone(std::string_view name) const;
    void Bind(AnimationState& state);
    void ApplyMasks();
    static void AdvanceLayer(Layer& layer, float seconds);
    static BonePose SampleLayer(std::span<const Sample> samples, std::size_t bone);
    // Posing is in two halves: which states are sampled, at what times and with what shares, and then the bones.
    void TakeSamples();
    void PoseFromSamples();
    void PoseBones();
    // The frame's step; false when the posing waits for a camera.
    bool Step(float seconds, const AnimationViews& views);
    bool MayBeSeen(const AnimationViews& views);
    void MeasureReach();
    void FireEvents(Layer& layer);

    ClipPtr m_Clip;
    std::array<Layer, LayerCount> m_Layers;
    std::vector<Bone> m_Bones;
    // Kept for its capacity: each layer's samples in turn, where each layer's begin, and the layers' weights then.
    std::vector<Sample> m_Samples;
    std::array<std::size_t, LayerCount + 1> m_FirstSample{};
    std::array<float, LayerCount> m_SampledWeights{};
    bool m_PoseOwed = false;

    // How far from the node the meshes below it may reach while the bones move, and the layers they are drawn on, as
    // of the subtree version measured. A reach of 0 poses every frame.
    float m_Reach = 0;
    LayerMask m_MeshLayers = 0;
    std::optional<std::uint64_t> m_ReachVersion;
};

void RegisterAnimation(Registry& registry);

} // namespace Engine
