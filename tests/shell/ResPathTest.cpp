/*
 * Checks how ResPath classifies, splits and builds full names. Classifying and splitting work on
 * the text alone, so those cases need no world. Building a full name from an asset name needs the
 * bundle list, which StartResources reads.
 */
#include "shell/res/ResPath.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/ResLoader.h"
#include "shell/support/ResWorld.h"

using namespace Brell;

namespace {

class ResPathTest : public Testing::ResWorld {};

TEST_F(ResPathTest, AFullNameIsClassifiedByTheFirstTypeWordItBeginsWith)
{
    // The beginning of the name decides, not a whole folder name: "sceneassist" counts as Scene,
    // and "aircraft" as AI.
    const struct {
        std::string_view fullName;
        ResType type;
    } cases[] = {
        {"scene/world2", ResType::Scene},
        {"sceneassist/lights", ResType::Scene},
        {"uiatlas/icons", ResType::UI},
        {"ui/panels MainPanel", ResType::UI},
        {"aircraft/models", ResType::AI},
        {"prefab/items Pre_ItemWood_01", ResType::Prefab},
        {"charback/hair", ResType::CharBack},
        {"Resources/Fonts/Default", ResType::Invalid},
        {"NetImage:https://example.org/a.png", ResType::Invalid},
        {"res/bundlelist", ResType::Invalid},
        {"", ResType::Invalid},
    };
    for (const auto& [fullName, type] : cases)
        EXPECT_EQ(ResPath::GetResType(fullName), type) << fullName;
}

TEST_F(ResPathTest, AnAssetNameIsEverythingAfterTheFirstBlank)
{
    EXPECT_EQ(ResPath::Split("ui/panels Main Panel").bundleName, "ui/panels");
    EXPECT_EQ(ResPath::Split("ui/panels Main Panel").assetName, "Main Panel");
    EXPECT_EQ(ResPath::Split("ui/panels *").assetName, "*");
    EXPECT_EQ(ResPath::Split("ui/panels").assetName, "");
    // The blank comes first, so there is no bundle part, and the rest does not count as an asset
    // name.
    EXPECT_EQ(ResPath::Split(" MainPanel").assetName, "");
    // A name under Resources/ is not split; its blank belongs to the path.
    EXPECT_EQ(ResPath::Split("Resources/UI Root").assetName, "");
}

TEST_F(ResPathTest, PathsComputedBeforeTheListIsReadAreComputedAgainAfterIt)
{
    WriteBundles({{"prefab/items", {"Pre_ItemWood_01"}}});
    // This early call matters: its answer without a bundle must not be kept once the list is
    // known.
    EXPECT_EQ(ResPath::GetPath("Pre_ItemWood_01"), " Pre_ItemWood_01");

    StartResources();

    EXPECT_EQ(ResPath::GetPath("Pre_ItemWood_01"), "prefab/items Pre_ItemWood_01");
    EXPECT_EQ(ResPath::GetBundlePath("Pre_ItemWood_01"), "prefab/items");
    // Upper and lower case count.
    EXPECT_EQ(ResPath::GetBundlePath("pre_itemwood_01"), "");
    EXPECT_FALSE(ResPath::AddResByName(nullptr, "Pre_ItemWood_01"));
    ResLoader loader;
    EXPECT_TRUE(ResPath::AddResByName(&loader, "Pre_ItemWood_01"));
    // Adding only queues the full name; nothing loads before StartLoad.
    EXPECT_EQ(loader.waitingList(), std::vector<std::string>{"prefab/items Pre_ItemWood_01"});
}

} // namespace
