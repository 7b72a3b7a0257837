/*
 * Checks native ads on two levels with probes that write each call into a list owned by the test.
 * The first test drives a group over two units and follows which one it loads, shows and hides.
 * The second drives a single native ad on a scene node, from binding a view's callbacks through
 * loading to the clean-up when the node is destroyed. The exact lists show the order of the calls
 * as well as calls that must not happen.
 */
#include "ads/AdGroup.h"
#include "ads/AdHandler.h"
#include "ads/NativeAdHandler.h"
#include "ads/support/AdsWorld.h"
#include "engine/scene/Node.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A native unit that notes what its group asks of it.
class NativeUnitProbe final : public AdHandler {
public:
    // Keeps a reference to the list, so the list has to outlive the unit.
    NativeUnitProbe(std::string name, std::vector<std::string>& calls) : m_Name(std::move(name)), m_Calls(calls) {}

    bool PreLoadAd() override
    {
        m_Calls.push_back(m_Name + " load");
        return true;
    }
    bool ShowAd() override
    {
        m_Calls.push_back(m_Name + " show");
        return true;
    }
    void HideAd() override { m_Calls.push_back(m_Name + " hide"); }
    // Opens SetState to the test, which can then fail a unit without a real load.
    void Fail() { SetState(AdState::Failed); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Calls;
};

// A group whose units are given by the test, best-paid first.
class NativeGroupProbe final : public AdNativeGroup {
public:
    // Stores only the address, so the unit has to stay alive as long as the group uses it.
    void Add(AdHandler& handler) { m_AdHandlerList.push_back(&handler); }
};

// A native ad that notes the state in which its load and its clean-up run.
class NativeAdProbe final : public NativeAdHandler {
public:
    // Nothing is noted until the test sets this.
    std::vector<std::string>* calls = nullptr;

protected:
    void LoadAdInner() override { Note("load"); }
    void CleanCurrentAD() override { Note("clean"); }

private:
    void Note(std::string_view step)
    {
        if (calls)
            calls->push_back(std::string(step) + " " + std::string(AdStateName(adState())));
    }
};

class NativeAdTest : public Testing::AdsWorld {};

TEST_F(NativeAdTest, TheGroupShowsItsFirstUnitThatHasNotFailedOnceUntilHidden)
{
    std::vector<std::string> calls;
    NativeUnitProbe first("first", calls);
    NativeUnitProbe second("second", calls);
    NativeGroupProbe group;
    group.Add(first);
    group.Add(second);

    EXPECT_TRUE(group.ShowAd({}));
    EXPECT_FALSE(group.ShowAd({})) << "already shown";
    EXPECT_EQ(group.currentHandler(), &first);
    group.HideAd();
    // The second hide finds nothing shown and does not reach the unit, so the list holds one
    // "first hide".
    group.HideAd();
    EXPECT_EQ(group.currentHandler(), nullptr);
    EXPECT_THAT(calls, ElementsAre("first load", "first show", "first hide"));

    calls.clear();
    // A failed unit is passed over without being asked to load or show.
    first.Fail();
    EXPECT_TRUE(group.ShowAd({}));
    EXPECT_EQ(group.currentHandler(), &second);
    EXPECT_THAT(calls, ElementsAre("second load", "second show"));

    calls.clear();
    group.HideAd();
    second.Fail();
    // With both units failed the group still counts as shown, but it has no current handler. The
    // one noted call comes from the HideAd above.
    EXPECT_TRUE(group.ShowAd({}));
    EXPECT_TRUE(group.isNativeShow());
    EXPECT_EQ(group.currentHandler(), nullptr);
    EXPECT_THAT(calls, ElementsAre("second hide")) << "no unit left to show";
}

TEST_F(NativeAdTest, AViewHearsTheLoadedPartsWhileBoundAndTheAdIsFreedWithItsNode)
{
    std::vector<std::string> calls;
    Engine::Node& view = Engine::Node::Create("NativeView");
    auto& ad = view.AddComponent<NativeAdProbe>();
    ad.calls = &calls;
    const INativeAdHandler::LoadFinish onText = [&](INativeAdHandler&) { calls.emplace_back("text"); };
    const INativeAdHandler::LoadFinish onIcon = [&](INativeAdHandler&) { calls.emplace_back("icon"); };
    const INativeAdHandler::LoadFinish onCover = [&](INativeAdHandler&) { calls.emplace_back("cover"); };
    ad.Bind(onText, onIcon, onCover);
    EXPECT_EQ(ad.refCount(), 1);

    // LoadAd cleans up first, while the state is still NONE, and enters Loading before the load
    // itself runs.
    ad.LoadAd();
    EXPECT_EQ(ad.adState(), AdState::Loading);
    // The text alone makes the ad Loaded. The icon and the cover only call their callbacks.
    ad.OnAdTextLoaded();
    EXPECT_EQ(ad.adState(), AdState::Loaded);
    ad.OnAdIconLoaded();
    ad.OnAdCoverImageLoaded();
    EXPECT_THAT(calls, ElementsAre("clean NONE", "load Loading", "text", "icon", "cover"));
    EXPECT_TRUE(ad.title().empty());
    EXPECT_EQ(ad.iconSprite(), nullptr);

    calls.clear();
    // Given the same three callbacks as Bind, it takes the count back to 0, and parts that arrive
    // later call nobody.
    ad.UnBind(onText, onIcon, onCover);
    EXPECT_EQ(ad.refCount(), 0);
    ad.OnAdTextLoaded();
    ad.OnAdCoverImageLoaded();
    EXPECT_THAT(calls, IsEmpty());

    view.Destroy();
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("clean Loaded"));
}

} // namespace
} // namespace Brell
