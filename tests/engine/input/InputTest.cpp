#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

namespace Engine {
namespace {

// What a component saw of the pointer and the keys in each of its frames.
class Watcher : public Component {
public:
    void OnUpdate() override
    {
        seen += Input::pointerWentDown() ? "d" : "";
        seen += Input::pointerWentUp() ? "u" : "";
        seen += Input::IsHeld(Key::W) ? "w" : "";
        seen += Input::GetAxis("Vertical") > 0 ? "^" : "";
        seen += '|';
    }

    std::string seen;
};

using InputTest = Testing::EngineTest;

TEST_F(InputTest, WhatIsFedBetweenFramesTakesEffectWithTheNextFrameAndLastsForIt)
{
    Watcher& watcher = Node::Create("watcher").AddComponent<Watcher>();
    Input::FeedPress({10, 20});
    Input::FeedRelease({12, 20});
    Input::FeedKey(Key::W, true);
    EXPECT_FALSE(Input::pointerWentDown());

    RunFrames();
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(12, 20));
    Input::FeedKey(Key::W, false);
    EXPECT_TRUE(Input::IsHeld(Key::W));
    RunFrames(2);
    EXPECT_EQ(watcher.seen, "duw^|||");

    // Applied ahead of a frame, by a loop or a test, the input is not applied again by the frame.
    Input::FeedKey(Key::W, true);
    Input::BeginFrame();
    Input::FeedKey(Key::A, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::WentDown(Key::W));
    RunFrames();
    EXPECT_TRUE(Input::WentDown(Key::W));
    EXPECT_FALSE(Input::IsHeld(Key::A));
    RunFrames();
    EXPECT_TRUE(Input::WentDown(Key::A));
}

} // namespace
} // namespace Engine
