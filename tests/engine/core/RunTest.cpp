/*
 * Plays a small physics scene twice from one seed and expects the same final positions and
 * rotations. Placement, waits and steps draw from the seeded Random, so a change in the order of
 * draws changes the run.
 */
#include "engine/core/Random.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scenes.h"
#include "engine/support/EngineTest.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

// Wanders to random places at random moments, and is pushed about by the crates.
class Wanderer : public Component {
private:
    void OnStart() override { StartRoutine(Wander()); }

    // The wait suspends the endless loop and lets frames go on. It can be shorter than the 0.2 s
    // move, so a new move may start before the last has ended.
    Routine Wander()
    {
        while (true) {
            co_await WaitSeconds{Random::Range(0.05f, 0.3f)};
            const Vec2 step = Random::InsideUnitCircle() * 3.0f;
            Tweens::Move(node(), node().position() + Vec3(step.x, 0, step.y), 0.2f).SetEase(Ease::OutCubic);
            if (Random::Range(0, 4) == 0)
                Tweens::ShakeRotation(node(), 0.3f, Vec3(10), 4, 45);
        }
    }
};

class RunTest : public Testing::EngineTest {
protected:
    // Everything that moved, as text.
    std::string Play(int seed)
    {
        RestartEngine();
        Random::Seed(seed);
        for (int i = 0; i < 30; ++i) {
            Node& crate = Node::Create("crate");
            // Braces fix the order of the two draws, x before z; function arguments in parentheses
            // would leave it to the compiler.
            crate.SetPosition({Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)});
            crate.AddComponent<BoxCollider>();
        }
        for (int i = 0; i < 5; ++i) {
            Node& walker = Node::Create("walker");
            walker.AddComponent<CapsuleCollider>();
            walker.AddComponent<Body>();
            walker.AddComponent<Wanderer>();
        }
        RunSeconds(5);

        std::string record;
        for (const auto& root : Scenes::roots()) {
            const Vec3 at = root->position();
            const Quat turn = root->rotation();
            record += Base::Format("{0} {1} {2} {3} {4} {5} {6}\n", at.x, at.y, at.z, turn.w, turn.x, turn.y, turn.z);
        }
        return record;
    }
};

TEST_F(RunTest, TheSameSeedGivesTheSameRun)
{
    const std::string first = Play(11);
    EXPECT_EQ(Play(11), first);
    // Another seed must differ, or a record that ignores the run would pass.
    EXPECT_NE(Play(12), first);
}

} // namespace
} // namespace Engine
