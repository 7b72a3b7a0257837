#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// What an emitter throws out, and how. Lengths are in the units of the emitter's node, so canvas units under a canvas.
// Each Vec2 is a range from which every particle draws its own value.
struct ParticleSettings {
    // The picture of particles that have no sprite.
    enum class Shape { Disc, Soft, Chip, Star, Leaf };

    static void Describe(Fields<ParticleSettings>& fields);

    // Playing throws out `burst` at once, then `rate` a second for `duration` seconds, or until stopped if it loops.
    int burst = 0;
    float rate = 0;
    float duration = 1;
    bool loop = false;
    bool playOnEnable = false;

    // They start within a box of this size, heading at most `spread` degrees away from the node's up direction.
    Vec3 area{0};
    float spread = 30;
    // Keeps them in the node's x-y plane, as on a canvas.
    bool planar = false;
    // Whether they move along with the node once they are out.
    bool followsNode = false;
    Vec2 lifetime{0.6f, 1};
    Vec2 speed{1, 2};
    // Downwards; a negative value lifts them.
    float gravity = 0;
    // How fast they lose their starting speed: after 1 / drag seconds about a third is left.
    float drag = 0;
    // Degrees a second, in either direction.
    Vec2 spin{0};

    Shape shape = Shape::Disc;
    std::shared_ptr<const Sprite> sprite;
    Vec2 size{0.15f, 0.25f};
    // Multiplies the size at the end of a life.
    float endScale = 1;
    // Each particle takes one of these; white without any.
    std::vector<Color> colors;
    // The share of a life during which it fades out.
    float fade = 0.3f;
    bool glow = false;
};

// Throws out small pictures that face the camera: chips, leaves, smoke, sparkles. They run on scaled time, exist only
// when they are drawn, and leave the game's random generator alone. Disabling it removes them all.
class ParticleEmitter final : public QuadDrawable, public ParticleSettings {
public:
    static constexpr std::size_t MaxParticles = 512;

    static void Describe(Fields<ParticleEmitter>& fields);

    // Both act on the emitters of its active descendants too. Playing a running loop changes nothing; anything else
    // starts anew. Stopping lets the particles that are out live to their end.
    void Play();
    void Stop();

    bool isEmitting() const;
    // As of the last time it was drawn.
    int particleCount() const { return static_cast<int>(m_Particles.size()); }

private:
    struct Particle {
        double birth;
        float lifetime;
        Vec3 origin;
        Vec3 velocity;
        float size;
        float angle;
        float spin;
        Color color;
    };

    void OnEnable() override;
    void OnDisable() override;
    void UpdateQuads(DrawList& list, const Camera& camera) override;

    void Start();
    void EmitOwed(double now);
    void Emit(double birth);
    Vec3 PickDirection();
    float Pick(Vec2 range);
    Vec3 WorldPositionOf(const Particle& particle, float age) const;

    std::vector<Particle> m_Particles;
    // Kept so that drawing allocates nothing.
    std::vector<DrawVertex> m_Quads;
    double m_StartTime = 0;
    double m_EndTime = 0;
    double m_NextBirth = 0;
    bool m_OwesBurst = false;
    std::uint32_t m_RandomState = 0;
};

} // namespace Engine
