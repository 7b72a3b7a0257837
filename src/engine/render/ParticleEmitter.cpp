/*
 * Simulates particles only as they are drawn and turns them into quads that face the camera or,
 * when planar, lie in the node's plane. Start merely sets times and a flag; EmitOwed later creates
 * the particles due since its last call, each with its own birth time. UpdateQuads calls it first,
 * drops the dead, and works out position, size, angle and alpha from the age, so a skipped frame
 * does not alter a particle's path. Random values come from m_RandomState, which each Pick
 * advances. Particles without a sprite texture share one atlas of shapes built here.
 */
#include "engine/render/ParticleEmitter.h"

#include "base/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Engine {

namespace {

constexpr int ShapeCell = 64;
constexpr int ShapeCount = 5;

// How much of a shape covers a point of its cell, from -1 to 1 on both axes.
float Coverage(ParticleSettings::Shape shape, Vec2 p, float pixel)
{
    // Distance is negative inside the outline, and cover falls from 1 to 0 across one pixel:
    // -pixel / 2 gives 1, 0 gives 0.5, pixel / 2 gives 0.
    const auto edge = [pixel](float distance) { return Clamp01(0.5f - distance / pixel); };
    switch (shape) {
    case ParticleSettings::Shape::Disc: return edge(glm::length(p) - 0.9f);
    case ParticleSettings::Shape::Soft: {
        const float fall = Clamp01(1 - glm::length(p));
        return fall * fall * (3 - 2 * fall);
    }
    case ParticleSettings::Shape::Chip: {
        // A splinter: a long box with a slanted end.
        const Vec2 q = glm::abs(p) - Vec2(0.85f, 0.35f - 0.12f * p.x);
        return edge(std::max(q.x, q.y));
    }
    case ParticleSettings::Shape::Star: {
        const float angle = std::atan2(p.y, p.x) + std::numbers::pi_v<float> / 2;
        const float spoke = std::cos(angle * 5) * 0.5f + 0.5f;
        // Five spokes, as the cosine has five peaks a turn; the radius runs from 0.42 between them
        // to 0.92 at their tips, inside the cell.
        return edge(glm::length(p) - (0.42f + 0.5f * spoke * spoke));
    }
    case ParticleSettings::Shape::Leaf: {
        // Two arcs meeting at the tips.
        const float width = 0.5f * (1 - p.x * p.x);
        return edge(std::max(std::abs(p.y) - width, std::abs(p.x) - 0.95f));
    }
    }
    return 0;
}

std::shared_ptr<Texture> MakeShapes()
{
    auto shapes = std::make_shared<Texture>(ShapeCell * ShapeCount, ShapeCell, Texture::Format::Alpha8);
    const std::span<std::uint8_t> pixels = shapes->EditPixels();
    const float pixel = 2.0f / ShapeCell;
    for (int shape = 0; shape < ShapeCount; ++shape) {
        for (int y = 0; y < ShapeCell; ++y) {
            for (int x = 0; x < ShapeCell; ++x) {
                const Vec2 p = (Vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * pixel - 1.0f;
                const float cover = Coverage(static_cast<ParticleSettings::Shape>(shape), p, pixel);
                // The cells lie side by side, so a row is 320 pixels: shape 2, x 3, y 1 is 320 +
                // 128 + 3 = 451.
                const int index = y * ShapeCell * ShapeCount + shape * ShapeCell + x;
                // NOLINTNEXTLINE(bugprone-incorrect-roundings): positive here
                pixels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(Clamp01(cover) * 255 + 0.5f);
            }
        }
    }
    shapes->SetName("ParticleShapes");
    return shapes;
}

struct Shapes {
    std::shared_ptr<Texture> texture = MakeShapes();
};

constinit Base::Static<Shapes> s_Shapes;

} // namespace

void ParticleSettings::Describe(Fields<ParticleSettings>& fields)
{
    using S = ParticleSettings;
    fields.Add("burst", &S::burst).Add("rate", &S::rate).Add("duration", &S::duration).Add("loop", &S::loop);
    fields.Add("playOnEnable", &S::playOnEnable).Add("area", &S::area).Add("spread", &S::spread);
    fields.Add("planar", &S::planar).Add("followsNode", &S::followsNode).Add("lifetime", &S::lifetime);
    fields.Add("speed", &S::speed).Add("gravity", &S::gravity).Add("drag", &S::drag).Add("spin", &S::spin);
    fields.Add("shape", &S::shape).Add("sprite", &S::sprite).Add("size", &S::size).Add("endScale", &S::endScale);
    fields.Add("colors", &S::colors).Add("fade", &S::fade).Add("glow", &S::glow);
}

void ParticleEmitter::Describe(Fields<ParticleEmitter>& fields)
{
    fields.Inherit<Drawable>().Inherit<ParticleSettings>();
}

void ParticleEmitter::Play()
{
    for (ParticleEmitter* emitter : node().GetComponentsInChildren<ParticleEmitter>()) {
        // A restart keeps the particles already out, and two calls before the next draw yield a
        // single burst.
        if (!(emitter->loop && emitter->isEmitting()))
            emitter->Start();
    }
}

void ParticleEmitter::Stop()
{
    const double now = Time::time();
    for (ParticleEmitter* emitter : node().GetComponentsInChildren<ParticleEmitter>()) {
        // Must come before the flag is cleared, or a burst played since the last draw would be
        // lost.
        emitter->EmitOwed(now);
        emitter->m_EndTime = std::min(emitter->m_EndTime, now);
        emitter->m_OwesBurst = false;
    }
}

bool ParticleEmitter::isEmitting() const
{
    // An owed burst counts, so a zero duration still reports true until it is drawn.
    return m_OwesBurst || Time::time() < m_EndTime;
}

void ParticleEmitter::OnEnable()
{
    QuadDrawable::OnEnable();
    // The shifts in Pick would keep a state of 0 at 0 for good, hence the lowest bit is forced on.
    // Seeded once; enabling again continues the sequence.
    if (m_RandomState == 0)
        m_RandomState = static_cast<std::uint32_t>(node().id()) * 2654435761u | 1u;
    if (playOnEnable)
        Start();
}

void ParticleEmitter::OnDisable()
{
    QuadDrawable::OnDisable();
    m_Particles.clear();
    m_EndTime = m_StartTime;
    m_OwesBurst = false;
}

void ParticleEmitter::Start()
{
    m_StartTime = Time::time();
    m_EndTime = loop ? std::numeric_limits<double>::infinity() : m_StartTime + std::max(duration, 0.0f);
    m_NextBirth = m_StartTime;
    m_OwesBurst = true;
}

float ParticleEmitter::Pick(Vec2 range)
{
    m_RandomState ^= m_RandomState << 13;
    m_RandomState ^= m_RandomState >> 17;
    m_RandomState ^= m_RandomState << 5;
    // The upper 24 bits fit a float exactly, so unit stays below 1: at most 16777215 / 16777216.
    const float unit = static_cast<float>(m_RandomState >> 8) / static_cast<float>(1u << 24);
    return Lerp(range.x, range.y, unit);
}

Vec3 ParticleEmitter::PickDirection()
{
    // The angle from the up axis: a planar tilt of 30 degrees gives (0.5, 0.87, 0) or its mirror
    // image.
    const float tilt = glm::radians(Pick({0, std::clamp(spread, 0.0f, 180.0f)}));
    if (planar) {
        const float side = Pick({-1, 1}) < 0 ? -1.0f : 1.0f;
        return {std::sin(tilt) * side, std::cos(tilt), 0};
    }
    const float turn = Pick({0, 2 * std::numbers::pi_v<float>});
    return {std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
}

void ParticleEmitter::Emit(double birth)
{
    if (m_Particles.size() >= MaxParticles)
        return;
    Vec3 offset{Pick({-0.5f, 0.5f}) * area.x, Pick({-0.5f, 0.5f}) * area.y, Pick({-0.5f, 0.5f}) * area.z};
    Vec3 direction = PickDirection();
    if (planar)
        offset.z = 0;
    Particle particle{};
    particle.birth = birth;
    // UpdateQuads divides by the lifetime, so it must not be zero.
    particle.lifetime = std::max(Pick(lifetime), 1e-3f);
    particle.size = Pick(size);
    particle.angle = Pick({0, 360});
    particle.spin = Pick(spin) * (Pick({-1, 1}) < 0 ? -1.0f : 1.0f);
    // With three colours, a pick of 0.7 gives index 2; the limit guards against rounding up to the
    // count.
    particle.color = colors.empty()
                         ? Color::White
                         : colors[std::min(static_cast<std::size_t>(Pick({0, 1}) * colors.size()), colors.size() - 1)];
    const float speedPicked = Pick(speed);
    if (followsNode) {
        particle.origin = offset;
        particle.velocity = direction * speedPicked;
    } else {
        // Fixed in world space now, so later moves of the node leave this particle's path alone.
        const Node& at = node();
        particle.origin = at.TransformPoint(offset);
        particle.velocity = at.TransformDirection(direction) * speedPicked * at.worldScale();
    }
    m_Particles.push_back(particle);
}

void ParticleEmitter::EmitOwed(double now)
{
    if (m_OwesBurst) {
        m_OwesBurst = false;
        for (int i = 0; i < burst; ++i)
            Emit(m_StartTime);
    }
    if (rate <= 0)
        return;
    // After 100 undrawn seconds with lifetimes up to 2 and a rate of 10, the loop starts at 98
    // seconds and adds about 20, not 1000.
    const double until = std::min(now, m_EndTime);
    // Births so long ago that they would be over already are skipped.
    m_NextBirth = std::max(m_NextBirth, until - static_cast<double>(std::max(lifetime.x, lifetime.y)));
    // Both ends count: a rate of 4 for 1 second has births at 0, 0.25, 0.5, 0.75 and 1.
    for (; m_NextBirth <= until; m_NextBirth += 1.0 / rate) {
        // The births left would find no room; a rate far beyond the cap must not spin here.
        if (m_Particles.size() >= MaxParticles) {
            m_NextBirth = until + 1.0 / rate;
            break;
        }
        Emit(m_NextBirth);
    }
}

Vec3 ParticleEmitter::WorldPositionOf(const Particle& particle, float age) const
{
    // The integral of a speed that decays as exp(-drag * age): with drag 2, half a second covers
    // 0.32 times the starting speed instead of 0.5, and the distance never exceeds 1 / drag times
    // it. The result is in the space of the origin: the node's when following it.
    const float travelled = drag > 0 ? (1 - std::exp(-drag * age)) / drag : age;
    Vec3 position = particle.origin + particle.velocity * travelled;
    position.y -= 0.5f * gravity * age * age;
    return position;
}

void ParticleEmitter::UpdateQuads(DrawList& list, const Camera& camera)
{
    const double now = Time::time();
    // Emitting comes first, so a particle due now shows in this frame.
    EmitOwed(now);
    std::erase_if(m_Particles, [now](const Particle& particle) { return now - particle.birth >= particle.lifetime; });

    list.Clear();
    if (m_Particles.empty())
        return;

    // They live in the node's space when they follow it, and in the world otherwise.
    const Node& at = node();
    Vec3 right = camera.node().right();
    Vec3 up = camera.node().up();
    if (followsNode) {
        // The inverse cancels the node's turn, so the quads still face the camera once placed in
        // the world; normalizing keeps sizes in the node's units.
        const glm::mat3 toLocal = glm::inverse(glm::mat3(at.worldMatrix()));
        right = Normalized(toLocal * right);
        up = Normalized(toLocal * up);
    } else {
        list.toWorld = Mat4(1);
    }
    if (planar) {
        right = followsNode ? Axis::Right : at.right();
        up = followsNode ? Axis::Up : at.up();
    }
    // Lengths are in the node's units; in the world they take its scale.
    const float scale = followsNode ? 1.0f : std::abs(at.worldScale().x);

    DrawStyle style;
    Vec2 uvLow{0, 1};
    Vec2 uvHigh{1, 0};
    if (sprite && sprite->texture) {
        style.texture = sprite->texture;
        uvLow = sprite->UvAt({0, 0});
        uvHigh = sprite->UvAt({1, 1});
    } else {
        style.texture = s_Shapes->texture;
        const float cell = 1.0f / ShapeCount;
        // Star is cell 3, so u runs from 0.6 to 0.8; the order must match that of MakeShapes.
        const auto index = static_cast<float>(static_cast<int>(shape));
        uvLow = {index * cell, 1};
        uvHigh = {(index + 1) * cell, 0};
    }
    style.mode = glow ? DrawStyle::Mode::Glow : DrawStyle::Mode::Image;

    std::vector<DrawVertex>& quads = m_Quads;
    quads.clear();
    for (const Particle& particle : m_Particles) {
        const auto age = static_cast<float>(now - particle.birth);
        const float life = Clamp01(age / particle.lifetime);
        const float half = 0.5f * particle.size * Lerp(1.0f, endScale, life) * scale;
        const float angle = glm::radians(particle.angle + particle.spin * age);
        const Vec3 across = (right * std::cos(angle) + up * std::sin(angle)) * half;
        const Vec3 along = (up * std::cos(angle) - right * std::sin(angle)) * half;
        const Vec3 center = WorldPositionOf(particle, age);

        Color color = particle.color;
        // With a fade of 0.3, a life of 0.85 leaves 0.15 / 0.3, half the alpha.
        if (fade > 0 && life > 1 - fade)
            color.a *= (1 - life) / fade;
        DrawVertex vertex;
        vertex.color = color;
        const std::array<std::pair<Vec3, Vec2>, 4> corners{{{center - across - along, uvLow},
                                                            {center - across + along, {uvLow.x, uvHigh.y}},
                                                            {center + across + along, uvHigh},
                                                            {center + across - along, {uvHigh.x, uvLow.y}}}};
        for (const auto& [position, uv] : corners) {
            vertex.position = position;
            vertex.uv = uv;
            quads.push_back(vertex);
        }
    }
    list.Add(style, quads);
}

} // namespace Engine
