#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"
#include "ui/TypeTextComponent.h"

using namespace Brell;

namespace {

class TypeTextTest : public Testing::EngineTest {
protected:
    TypeTextTest() : m_Label(Engine::Node::Create("Text").AddComponent<Engine::Label>()) {}

    // What the label shows at the start of each step until the typing completes, the first before any frame.
    std::vector<std::string> Type(std::string_view text, float speed = 0.1f)
    {
        bool done = false;
        TypeTextComponentUtility::TypeText(m_Label, text, speed, [&done] { done = true; });
        std::vector<std::string> shown{m_Label.text()};
        for (int step = 0; step < 100 && !done; ++step) {
            RunSeconds(speed);
            if (!done)
                shown.push_back(m_Label.text());
        }
        EXPECT_TRUE(done);
        return shown;
    }

    Engine::Label& m_Label;
};

TEST_F(TypeTextTest, TagsAreTypedWholeAndClosedAtEveryStep)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"ab", {"a", "ab"}},
        {"<b>Hi</b>", {"<b>H</b>", "<b>Hi</b>"}},
        {"<color=#ff0000>ab</color>c",
         {"<color=#ff0000>a</color>", "<color=#ff0000>ab</color>", "<color=#ff0000>ab</color>c"}},
        {"<b>x", {"<", "<b", "<b>", "<b>x"}},
        // Nested opening tags are skipped together.
        {"<b><i>x</i></b>", {"<b><i>x</i></b>"}},
        {"<i><b>xy</b></i>", {"<i><b>x</b></i>", "<i><b>xy</b></i>"}},
        // A size tag with no end is plain text.
        {"<size=3", {"<", "<s", "<si", "<siz", "<size", "<size=", "<size=3"}},
        {"<size=40>é</size>", {"<size=40></size>", "<size=40>é</size>"}},
        {"日本", {"日", "日本"}},
    };
    for (const auto& [text, steps] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Type(text), steps);
    }
}

TEST_F(TypeTextTest, SpeedMarkersNeverShowAndTheSpeedIsKept)
{
    EXPECT_EQ(Type("a[speed=3]b"), (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(TypeTextComponent::RemoveSpeedMarkers("a[speed=3"), "a");
    EXPECT_EQ(TypeTextComponent::RemoveSpeedMarkers("[spee]x"), "[spee]x");

    auto& typer = m_Label.node().GetOrAddComponent<TypeTextComponent>();
    typer.SetText("abc", 0);
    EXPECT_FLOAT_EQ(typer.defaultSpeed(), 0.1f);
    EXPECT_TRUE(typer.IsSkippable());
    int completed = 0;
    typer.SetOnComplete([&completed] { ++completed; });
    typer.SkipTypeText();
    EXPECT_EQ(m_Label.text(), "abc");
    EXPECT_FALSE(typer.IsSkippable());
    RunSeconds(1);
    EXPECT_EQ(completed, 1);

    // An empty text, like one of tags only, is typed completely at once: it leaves the typer idle, and tells.
    for (const char* text : {"", "<b></b>"}) {
        SCOPED_TRACE(text);
        completed = 0;
        typer.SetText(text, 0);
        EXPECT_FALSE(typer.IsSkippable());
        EXPECT_EQ(m_Label.text(), "");
        RunSeconds(1);
        EXPECT_EQ(completed, 1);
    }
}

} // namespace
