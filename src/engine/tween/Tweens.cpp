/*
 * Supplies the ready-made tweens. Those that change a node go through Start, directly or by way of
 * To, which puts an effect into a new run; the run calls Begin once, when the delay is over, and
 * then Apply with eased progress. Effects hold a plain reference to their node, which holds up
 * because the run leaves them alone once its subject has ended. A delayed call and a sequence are
 * runs without an effect.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <random>

#include "engine/tween/TweenRun.h"

namespace Engine {

namespace {

// The accessors of a node's transform, in the world or relative to its parent.
struct Space {
    Vec3 (Node::*position)() const;
    void (Node::*setPosition)(Vec3);
    Quat (Node::*rotation)() const;
    void (Node::*setRotation)(Quat);
    Vec3 (Node::*angles)() const;
    void (Node::*setAngles)(Vec3);
};

constexpr Space WorldSpace{&Node::position,    &Node::SetPosition, &Node::rotation,
                           &Node::SetRotation, &Node::eulerAngles, &Node::SetEulerAngles};
constexpr Space LocalSpace{&Node::localPosition,    &Node::SetLocalPosition, &Node::localRotation,
                           &Node::SetLocalRotation, &Node::localEulerAngles, &Node::SetLocalEulerAngles};

// Turns a node in one of three ways. From an angle read as 350, with 10 degrees given, Shortest
// turns on by 20, Counted goes back by 340, and Added ends at 360.
class Rotation final : public TweenEffect {
public:
    Rotation(Node& node, const Space& space, Vec3 degrees, Turn turn)
        : m_Node(node), m_Space(space), m_Degrees(degrees), m_Turn(turn)
    {}

    void Begin() override
    {
        // Both forms are kept, as the shortest way is interpolated between orientations and the
        // other two between angles.
        m_From = (m_Node.*m_Space.rotation)();
        m_FromAngles = (m_Node.*m_Space.angles)();
    }

    void Apply(float progress) override
    {
        // Added is tested first because its degrees are an amount and not a goal, so the exact
        // ending below must not apply to it.
        if (m_Turn == Turn::Added)
            (m_Node.*m_Space.setAngles)(m_FromAngles + m_Degrees * progress);
        else if (progress == 1)
            (m_Node.*m_Space.setAngles)(m_Degrees);
        else if (m_Turn == Turn::Counted)
            (m_Node.*m_Space.setAngles)(Lerp(m_FromAngles, m_Degrees, progress));
        else
            (m_Node.*m_Space.setRotation)(glm::normalize(glm::slerp(m_From, FromEuler(m_Degrees), progress)));
    }

private:
    Node& m_Node;
    const Space& m_Space;
    Vec3 m_Degrees;
    Turn m_Turn;
    Quat m_From = NoRotation;
    Vec3 m_FromAngles{0};
};

class Arcs final : public TweenEffect {
public:
    // At least one jump is made, whatever count is given.
    Arcs(Node& node, const Space& space, Vec3 to, float height, int jumps)
        : m_Node(node), m_Space(space), m_To(to), m_Height(height), m_Jumps(static_cast<float>(std::max(jumps, 1)))
    {}

    void Begin() override { m_From = (m_Node.*m_Space.position)(); }

    void Apply(float progress) override
    {
        // With 2 jumps, progress 0.25 gives arc 0.5, the top, where the lift is 4 * height * 0.25,
        // the full height. Clamping keeps the lift at 0 when an ease overshoots the end.
        const float arc = glm::fract(Clamp01(progress) * m_Jumps);
        const Vec3 lift = Axis::Up * (4 * m_Height * arc * (1 - arc));
        (m_Node.*m_Space.setPosition)(progress == 1 ? m_To : Lerp(m_From, m_To, progress) + lift);
    }

private:
    Node& m_Node;
    const Space& m_Space;
    Vec3 m_From{0};
    Vec3 m_To;
    float m_Height;
    float m_Jumps;
};

class Shake final : public TweenEffect {
public:
    // Works out the whole shake in advance as a list of angles that starts and ends at 0. The seed
    // is the node's id, so the same node shakes alike each time it is given the same arguments.
    Shake(Node& node, Vec3 strength, int vibrations, float randomness) : m_Node(node)
    {
        // A shake is only seen, so it leaves the game's generator alone.
        std::minstd_rand generator(static_cast<unsigned>(node.id()));
        const auto randomDegrees = [&](float limit) {
            constexpr unsigned Steps = 1000;
            return Lerp(-limit, limit, static_cast<float>(generator() % Steps) / Steps);
        };

        float heading = randomDegrees(180);
        m_Swings.emplace_back(0);
        for (int left = vibrations; left > 0; --left) {
            const Vec3 direction = FromEuler({randomDegrees(randomness / 2), heading, 0}) * Axis::Forward;
            // With 4 vibrations the swings are scaled by 1, 0.75, 0.5 and 0.25.
            m_Swings.push_back(direction * strength * (static_cast<float>(left) / static_cast<float>(vibrations)));
            heading += 180 + randomDegrees(randomness);
        }
        // The two zeros also leave Apply one segment to work with when there are no vibrations.
        m_Swings.emplace_back(0);
    }

    void Begin() override { m_Rest = m_Node.localRotation(); }

    void Apply(float progress) override
    {
        // With 4 vibrations there are 6 entries and 5 segments, so progress 0.5 gives 2.5, halfway
        // from entry 2 to entry 3. The cap on the next line keeps swing + 1 inside the list at
        // progress 1.
        const float along = Clamp01(progress) * static_cast<float>(m_Swings.size() - 1);
        const std::size_t swing = std::min(static_cast<std::size_t>(along), m_Swings.size() - 2);
        const Vec3 degrees = Lerp(m_Swings[swing], m_Swings[swing + 1], along - static_cast<float>(swing));
        m_Node.SetLocalRotation(m_Rest * FromEuler(degrees));
    }

private:
    Node& m_Node;
    std::vector<Vec3> m_Swings;
    Quat m_Rest = NoRotation;
};

class Path final : public TweenEffect {
public:
    Path(Node& node, std::vector<Vec3> points) : m_Node(node), m_Points(std::move(points)) {}

    void Begin() override
    {
        // Each call would put another start in front, so this relies on the run calling Begin only
        // once.
        m_Points.insert(m_Points.begin(), m_Node.position());
        // Equal neighbours are dropped, as a segment without length has no direction to face and
        // no span to measure a part of.
        m_Points.erase(std::unique(m_Points.begin(), m_Points.end()), m_Points.end());
        m_Distances.push_back(0);
        for (std::size_t i = 1; i < m_Points.size(); ++i)
            m_Distances.push_back(m_Distances.back() + glm::distance(m_Points[i - 1], m_Points[i]));
    }

    void Apply(float progress) override
    {
        // The list was empty or held nothing but the node's own position, so the node stays and
        // keeps its facing.
        if (m_Points.size() < 2)
            return;
        const float distance = Clamp01(progress) * m_Distances.back();
        std::size_t next = 1;
        // With distances 0, 3 and 7, progress 0.5 lies at 3.5, so next becomes 2 and part 0.125.
        // The first test stops next at the last point.
        while (next + 1 < m_Points.size() && m_Distances[next] < distance)
            ++next;
        const float part = InverseLerp(m_Distances[next - 1], m_Distances[next], distance);
        m_Node.SetPosition(progress == 1 ? m_Points.back() : Lerp(m_Points[next - 1], m_Points[next], part));
        // The direction is that of the segment, so on the way back of a yoyo the node still faces
        // forward along the path.
        m_Node.SetForward(m_Points[next] - m_Points[next - 1]);
    }

private:
    Node& m_Node;
    std::vector<Vec3> m_Points;
    std::vector<float> m_Distances;
};

} // namespace

namespace Tweens {

Tween Start(const Base::Tracked& subject, std::unique_ptr<TweenEffect> effect, float seconds)
{
    TweenRun& run = TweenRun::Create(seconds);
    run.effect = std::move(effect);
    // To may afterwards move the target from a component to its node, while the subject stays the
    // object that the effect changes.
    run.subject = run.target = subject.life();
    return Tween(run);
}

Tween Move(Node& node, Vec3 to, float seconds)
{
    return To(node, &Node::position, &Node::SetPosition, to, seconds);
}

Tween MoveLocal(Node& node, Vec3 to, float seconds)
{
    return To(node, &Node::localPosition, &Node::SetLocalPosition, to, seconds);
}

Tween Scale(Node& node, Vec3 to, float seconds)
{
    return To(node, &Node::localScale, &Node::SetLocalScale, to, seconds);
}

Tween Rotate(Node& node, Vec3 degrees, float seconds, Turn turn)
{
    return Start(node, std::make_unique<Rotation>(node, WorldSpace, degrees, turn), seconds);
}

Tween RotateLocal(Node& node, Vec3 degrees, float seconds, Turn turn)
{
    return Start(node, std::make_unique<Rotation>(node, LocalSpace, degrees, turn), seconds);
}

Tween Jump(Node& node, Vec3 to, float height, int jumps, float seconds)
{
    return Start(node, std::make_unique<Arcs>(node, WorldSpace, to, height, jumps), seconds);
}

Tween JumpLocal(Node& node, Vec3 to, float height, int jumps, float seconds)
{
    return Start(node, std::make_unique<Arcs>(node, LocalSpace, to, height, jumps), seconds);
}

Tween ShakeRotation(Node& node, float seconds, Vec3 strength, int vibrations, float randomness)
{
    return Start(node, std::make_unique<Shake>(node, strength, vibrations, randomness), seconds);
}

Tween FollowPath(Node& node, std::vector<Vec3> points, float seconds)
{
    return Start(node, std::make_unique<Path>(node, std::move(points)), seconds);
}

Tween DelayedCall(float seconds, Tween::Callback callback)
{
    // The wait is the run's duration, not its delay. Even with 0 seconds the callback waits for a
    // step of the tween system and is not called in here.
    return Tween(TweenRun::Create(seconds)).OnComplete(std::move(callback));
}

Sequence NewSequence()
{
    // The length starts at 0 and grows as tweens are added. A sequence left empty ends at its
    // first step, so it has to be filled before that.
    const Sequence sequence(TweenRun::Create(0));
    // Create has set the default ease, which would bend the time of all the children.
    sequence.SetEase(Ease::Linear);
    return sequence;
}

} // namespace Tweens

} // namespace Engine
