/*
 * Drives resource loading over real bundle files on disk. A test usually writes bundles and their
 * list, starts the resource world, adds names to a ResLoader and runs frames until it completes.
 * The outcome is read in three places: the handle, ResLoadMgr with its resources and hold counts,
 * and ResourceMgr, where finished assets are published. A full name is a bundle path, or a bundle
 * path, a blank and an asset name. Loading normally moves on only while frames run, so the number
 * of frames between two steps is often the point of a case.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ImageFile.h"
#include "foundation/Bytes.h"

#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResKinds.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResStrategyModule.h"
#include "shell/res/ResourceMgr.h"
#include "shell/support/ResWorld.h"
#include <filesystem>

using namespace Brell;
using namespace DruneEngine;

namespace {

class ResLoadTest : public Testing::ResWorld {
protected:
    // Starts the handle and runs frames until it completes; false when it never does.
    bool Load(ResLoader& loader)
    {
        bool done = false;
        loader.StartLoad([&done] { done = true; });
        // When everything is already finished, the callback has run inside StartLoad and the
        // condition holds from the start.
        const bool completed = RunUntil([&] { return done; }, 5);
        RunFrames(); // a resource moves to the loaded list in the frame after it finished
        return completed;
    }

    // Null means that the manager no longer knows the name. "texture/wood" finds the bundle,
    // "texture/wood Wood" the asset in it.
    static BaseRes* Find(std::string_view fullName) { return ResLoadMgr::S().FindRes(fullName); }
};

TEST_F(ResLoadTest, AnAssetLoadsAfterItsBundlesAndIsPublished)
{
    WriteBundles(
        {{"texture/wood", {"Wood"}}, {"prefab/items", {"Pre_ItemWood_01", "Pre_ItemWood_02"}, {"texture/wood"}}});
    StartResources();
    ResLoader loader;
    // Only the prefab is asked for; texture/wood can be found below because the bundle list names
    // it as a dependency of prefab/items.
    ResPath::AddResByName(&loader, "Pre_ItemWood_01");

    ASSERT_TRUE(Load(loader));

    const auto asset = ResPath::GetResourceByName<Engine::BinaryAsset>(&ResourceMgr::S(), "Pre_ItemWood_01");
    ASSERT_NE(asset, nullptr);
    // The three bytes that WriteBundles puts into every asset.
    EXPECT_EQ(asset->bytes(), (Engine::Bytes{1, 2, 3}));
    ASSERT_NE(Find("texture/wood"), nullptr);
    EXPECT_TRUE(Find("texture/wood")->isFinish());
    EXPECT_FLOAT_EQ(loader.progress(), 1);
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(ResLoadTest, TwoHandlesShareOneResourceUntilBothLetGo)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    ResLoader first;
    ResLoader second;
    ResPath::AddResByName(&first, "Wood");
    ResPath::AddResByName(&second, "Wood");
    ASSERT_TRUE(Load(first));
    ASSERT_TRUE(Load(second));
    // One hold for each handle on a single shared resource.
    EXPECT_EQ(Find("texture/wood Wood")->refCount(), 2);

    // The count falls from 2 to 1, so the texture has to stay.
    first.ReleaseAll();
    ASSERT_NE(Find("texture/wood Wood"), nullptr);
    second.ReleaseAll();
    // Textures go at once, and their bundle with them.
    EXPECT_EQ(Find("texture/wood Wood"), nullptr);
    EXPECT_EQ(Find("texture/wood"), nullptr);
    EXPECT_EQ(ResourceMgr::S().GetResource("texture/wood Wood"), nullptr);
}

TEST_F(ResLoadTest, LingeringTypesAreReleasedByTheReleasePass)
{
    WriteBundles({{"prefab/items", {"Pre_ItemWood_01"}}});
    StartResources();
    {
        // The handle lives only in this block; its end drops the last hold on the prefab.
        ResLoader loader;
        ResPath::AddResByName(&loader, "Pre_ItemWood_01");
        ASSERT_TRUE(Load(loader));
    }
    // Unlike a texture, a prefab is still there right after its last hold is gone.
    ASSERT_NE(Find("prefab/items Pre_ItemWood_01"), nullptr);
    // Waiting for the bundle covers the asset too, since an asset holds its bundle for as long as
    // it exists.
    EXPECT_TRUE(RunUntil([] { return !Find("prefab/items"); }, 5));
}

TEST_F(ResLoadTest, ARequestReleasedBeforeItStartsIsDestroyedWithoutLoading)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    ResLoader loader;
    loader.AddRes("texture/wood");
    loader.StartLoad();
    // No frame has run since StartLoad, so the request is still waiting when its only hold goes.
    loader.ReleaseAll();
    RunFrames();
    EXPECT_EQ(Find("texture/wood"), nullptr);
}

TEST_F(ResLoadTest, AnAssetNoBundleListsIsRefusedAndTheBatchStillCompletes)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    ResLoader loader;
    // No bundle lists this asset, so its full name becomes " Missing" with an empty bundle part,
    // and the leading blank is what the manager refuses.
    ResPath::AddResByName(&loader, "Missing");
    ResPath::AddResByName(&loader, "Wood");
    // Its own callback runs too, so that the caller can answer the missing asset.
    std::vector<std::string> calls;
    loader.AddRes(ResPath::GetPath("Lost"), [&](const std::string& name) { calls.push_back(name); });

    ASSERT_TRUE(Load(loader));
    // The callback gets the full name, blank included.
    EXPECT_EQ(calls, std::vector<std::string>{" Lost"});
    // Asked for again once refused, it answers at once.
    loader.AddRes(" Lost", [&](const std::string& name) { calls.push_back("again" + name); });
    // The blank in "again Lost" is the name's own: "again" + " Lost". No frame ran in between, so
    // the callback was called inside AddRes.
    EXPECT_EQ(calls, (std::vector<std::string>{" Lost", "again Lost"}));
    EXPECT_TRUE(m_Log.Contains("[ResLoadMgr:LoadRes] full name can not start or end with whitespace: \" Missing\""));
    EXPECT_EQ(ResPath::GetResourceByName<Engine::Asset>(&ResourceMgr::S(), "Missing"), nullptr);
    EXPECT_NE(ResPath::GetResourceByName<Engine::Asset>(&ResourceMgr::S(), "Wood"), nullptr);
}

TEST_F(ResLoadTest, ADependencyCycleIsLoggedAndStillFinishes)
{
    // Each of the two bundles names the other, so waiting for all dependencies on both sides would
    // never end.
    WriteBundles({{"prefab/a", {"A"}, {"prefab/b"}}, {"prefab/b", {"B"}, {"prefab/a"}}});
    StartResources();
    ResLoader loader;
    ResPath::AddResByName(&loader, "A");
    ResPath::AddResByName(&loader, "B");

    ASSERT_TRUE(Load(loader));
    EXPECT_TRUE(m_Log.Contains("depends on prefab/a, which depends on it"));
    EXPECT_NE(ResPath::GetResourceByName<Engine::Asset>(&ResourceMgr::S(), "A"), nullptr);
    // The batch completes although only one side gets its content: A is published, while B
    // finishes with no bundle to read from.
    EXPECT_TRUE(m_Log.Contains("ABAssetRes prefab/b B's Depend assetbundle prefab/b is null"));
}

TEST_F(ResLoadTest, AFailedBundleFinishesItsAssetsEmpty)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    // Overwrites the bundle just written. The list still names it, so the lookup succeeds and the
    // failure comes from the file's content.
    m_Folder.Write("data/Res/texture/wood", "not a bundle");
    StartResources();
    ResLoader loader;
    ResPath::AddResByName(&loader, "Wood");

    ASSERT_TRUE(Load(loader));
    // The asset does not wait for ever on the broken bundle: it finishes without content and says
    // so in the log.
    EXPECT_TRUE(m_Log.Contains("ABAssetRes texture/wood Wood's Depend assetbundle texture/wood is null"));
}

TEST_F(ResLoadTest, TheOnlyAssetOfABundleIsNamedByAStar)
{
    WriteBundles({{"texture/one", {"Lone"}}, {"texture/two", {"Left", "Right"}}});
    StartResources();
    ResLoader loader;
    loader.AddRes("texture/one *");
    loader.AddRes("texture/two *");

    ASSERT_TRUE(Load(loader));
    // Published under the name that was asked for, star included, not under "Lone".
    EXPECT_NE(ResourceMgr::S().GetResource("texture/one *"), nullptr);
    // With Left and Right to choose from, the star is ambiguous: the request finishes, but nothing
    // is published.
    EXPECT_EQ(ResourceMgr::S().GetResource("texture/two *"), nullptr);
    EXPECT_TRUE(m_Log.Contains("ABAssetRes texture/two * has more than one main asset '*'"));
}

TEST_F(ResLoadTest, AFinishedHandleCompletesInsideStartLoad)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    ResLoader loader;
    ResPath::AddResByName(&loader, "Wood");
    ASSERT_TRUE(Load(loader));

    ResLoader again;
    ResPath::AddResByName(&again, "Wood");
    bool done = false;
    // No frame runs between this call and the check, so the callback must have been called inside
    // StartLoad.
    again.StartLoad([&] { done = true; });
    EXPECT_TRUE(done);

    // Cleared so that the second start has to call its callback again, with nothing new in the
    // list.
    done = false;
    again.StartLoad([&] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(ResLoadTest, ACallbackMayDestroyItsOwnHandle)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    auto loader = std::make_unique<ResLoader>();
    ResPath::AddResByName(loader.get(), "Wood");
    // The callback deletes the handle that is calling it, so completion must not depend on the
    // handle's members once the callback has returned.
    loader->StartLoad([&] { loader.reset(); });

    EXPECT_TRUE(RunUntil([&] { return !loader; }, 5));
    // It was still loading when its last holder let go, so a release pass takes it.
    EXPECT_TRUE(RunUntil([] { return !Find("texture/wood Wood"); }, 2));
}

TEST_F(ResLoadTest, ReplacingTheListKeepsWhatStaysAndCountsAgain)
{
    WriteBundles({{"texture/a", {"A"}}, {"texture/b", {"B"}}, {"texture/c", {"C"}}});
    StartResources();
    ResLoader loader;
    loader.AddResList(std::vector<std::string>{"texture/a A", "texture/b B"});
    ASSERT_TRUE(Load(loader));

    // A is in both lists, B only in the old one and C only in the new one.
    loader.ReplaceResList(std::vector<std::string>{"texture/a A", "texture/c C"});

    EXPECT_FALSE(loader.isFinish());
    // One of the two names in the new list is finished: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(loader.progress(), 0.5f);
    // B lost its only hold and, being a texture, goes at once.
    EXPECT_EQ(Find("texture/b B"), nullptr);
    // A is neither let go nor held a second time by the replacement.
    EXPECT_EQ(Find("texture/a A")->refCount(), 1);
    ASSERT_TRUE(Load(loader));
    EXPECT_NE(ResourceMgr::S().GetResource("texture/c C"), nullptr);
}

TEST_F(ResLoadTest, AtTheLimitOnlyBundleFilesStart)
{
    // Eight bundles with one asset each, so that the bundle files and the assets can be counted
    // separately while they load.
    std::vector<BundleContent> bundles;
    for (int i = 0; i < 8; ++i)
        bundles.push_back({"texture/t" + std::to_string(i), {"T" + std::to_string(i)}});
    WriteBundles(bundles);
    StartResources();
    ResLoader loader;
    for (int i = 0; i < 8; ++i)
        ResPath::AddResByName(&loader, "T" + std::to_string(i));
    loader.StartLoad();

    // The full names in one list of the manager's dump, and how many of them are assets.
    const auto loading = [] {
        std::string dump;
        ResLoadMgr::S().Dump(dump);
        // Cuts out the one section, since the dump has other lists whose entries must not be
        // counted.
        const std::size_t from = dump.find("Begin LoadingResList");
        const std::string section = dump.substr(from, dump.find("End LoadingResList") - from);
        int bundles = 0;
        int assets = 0;
        // An entry starts on a new line and its name ends at " ref:". A blank within the name
        // marks an asset: "texture/t0" counts as a bundle, "texture/t0 T0" as an asset.
        for (std::size_t at = section.find("\ntexture/"); at != std::string::npos;
             at = section.find("\ntexture/", at + 1))
            ++(section.substr(at, section.find(" ref:", at) - at).find(' ') == std::string::npos ? bundles : assets);
        return std::pair(bundles, assets);
    };

    RunFrames(1);
    // After one frame all eight bundle files are loading together, and no asset has started.
    EXPECT_EQ(loading(), std::pair(8, 0));
    ASSERT_TRUE(RunUntil([&] { return loading().second > 0; }, 2));
    // By now no bundle is loading, and the assets fill the limit exactly. The eight must be at
    // least MaxLoadingCount for this to hold.
    EXPECT_EQ(loading(), std::pair(0, ResLoadMgr::MaxLoadingCount));
    EXPECT_TRUE(RunUntil([&] { return loader.isFinish(); }, 5));
}

TEST_F(ResLoadTest, LowMemoryIsHeardAtMostOnceInTenSeconds)
{
    StartResources();
    int heard = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnLowMemory,
                                    [&](ObjectID, ObjectID, const IVarList&) { ++heard; });
    // More than ten seconds pass before the first notice, so that it is not held back itself.
    RunSeconds(11);
    Engine::Runtime::NotifyLowMemory();
    RunSeconds(5);
    Engine::Runtime::NotifyLowMemory();
    // The second notice came five seconds after the first, inside the interval, and was dropped.
    EXPECT_EQ(heard, 1);

    ResLoadMgr::S().Background(); // going to the background always releases
    EXPECT_EQ(heard, 2);
}

TEST_F(ResLoadTest, ReleasingEverythingWaitsUntilNothingLoads)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    ResLoader loader;
    ResPath::AddResByName(&loader, "Wood");
    loader.StartLoad();
    // One frame is enough for the manager to count as loading, but not for the texture to finish.
    RunFrames(1);
    ASSERT_TRUE(ResLoadMgr::S().isLoading());
    // Refused as a whole: it logs and leaves the load running, which the wait below relies on.
    ResLoadMgr::S().ReleaseAll();
    EXPECT_TRUE(m_Log.Contains("Res is loading, can not release all"));

    // Both conditions are needed, because the manager moves a resource to its loaded list a frame
    // after it finished, when the handle may already be complete.
    ASSERT_TRUE(RunUntil([&] { return loader.isFinish() && !ResLoadMgr::S().isLoading(); }, 5));
    ResLoadMgr::S().ReleaseAll();
    // The handle still lists the texture here, yet the manager gives it up: this release does not
    // wait for holders.
    EXPECT_EQ(Find("texture/wood Wood"), nullptr);
}

TEST_F(ResLoadTest, OneBundleAssetCompletesPerFrameOutsideHardWork)
{
    WriteBundles({{"prefab/items", {"A", "B", "C"}}});
    StartResources();
    ResLoader loader;
    // The frame number in which each asset's callback ran, in the order of the calls.
    std::vector<std::int64_t> frames;
    for (const char* asset : {"A", "B", "C"})
        loader.AddRes(ResPath::GetPath(asset),
                      [&](const std::string&) { frames.push_back(Engine::Time::frameCount()); });
    ASSERT_TRUE(Load(loader));

    ASSERT_EQ(frames.size(), 3u);
    // Strictly less, so no two assets may complete in the same frame, although all three come from
    // one bundle.
    EXPECT_LT(frames[0], frames[1]);
    EXPECT_LT(frames[1], frames[2]);
}

TEST_F(ResLoadTest, AHandleThatLoadsSynchronouslyCompletesInsideStartLoad)
{
    WriteBundles({{"texture/wood", {"Wood"}}, {"prefab/items", {"Crate"}, {"texture/wood"}}});
    StartResources();
    ResLoader loader;
    // Set before StartLoad, so that the whole load happens within that call.
    loader.tryLoadSync = true;
    ResPath::AddResByName(&loader, "Crate");
    bool done = false;
    loader.StartLoad([&] { done = true; });

    // No frame has run, so the asset, its bundle and the texture bundle it depends on were all
    // dealt with inside StartLoad.
    EXPECT_TRUE(done);
    EXPECT_NE(ResPath::GetResourceByName<Engine::Asset>(&ResourceMgr::S(), "Crate"), nullptr);
    EXPECT_FALSE(ResLoadMgr::S().isLoading());
}

TEST_F(ResLoadTest, ANameCallbackRunsAfterTheBatchAndAtOnceForAFinishedResource)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    StartResources();
    std::vector<std::string> calls;
    ResLoader loader;
    loader.AddRes("texture/wood Wood", [&](const std::string& name) { calls.push_back(name); });
    loader.StartLoad([&] { calls.push_back("batch"); });
    // Waits for both callbacks, as the handle's own comes first and the one for the name follows.
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }, 5));
    EXPECT_EQ(calls, (std::vector<std::string>{"batch", "texture/wood Wood"}));

    ResLoader other;
    other.AddRes("texture/wood Wood", [&](const std::string& name) { calls.push_back("again " + name); });
    // The handle was never started: for a finished resource AddRes runs the callback itself.
    EXPECT_EQ(calls.back(), "again texture/wood Wood");

    // Finished after the name was added, before the handle was started: the callback still runs, after the batch.
    WriteBundles({{"texture/wood", {"Wood"}}, {"texture/oak", {"Oak"}}});
    ResLoader late;
    late.AddRes("texture/oak Oak", [&](const std::string& name) { calls.push_back("late " + name); });
    ResLoader early;
    early.AddRes("texture/oak Oak");
    ASSERT_TRUE(Load(early));
    // The resource is finished by now, so both callbacks run inside this call, still in the order
    // batch, then name.
    late.StartLoad([&] { calls.push_back("late batch"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"batch", "texture/wood Wood", "again texture/wood Wood", "late batch",
                                               "late texture/oak Oak"}));
}

TEST_F(ResLoadTest, ARedirectedBundleLoadsAnotherFile)
{
    WriteBundles({{"texture/old", {"Wood"}}, {"texture/new", {"Wood"}}});
    // Damages the old file, so the load can succeed only if the other file is read.
    m_Folder.Write("data/Res/texture/old", "damaged");
    StartResources();
    // Set before anything asks for the bundle. Both files contain an asset "Wood", so the asset
    // name fits either.
    ResLoadMgr::S().SetRedirectedAssetBundle("texture/old", "texture/new");
    ResLoader loader;
    loader.AddRes("texture/old Wood");

    ASSERT_TRUE(Load(loader));
    // Published under the name that was asked for; the redirection changes the file, not the name.
    EXPECT_NE(ResourceMgr::S().GetResource("texture/old Wood"), nullptr);
}

TEST_F(ResLoadTest, AResourceCountsItsHoldsAndTellsItsListenersOnce)
{
    StartResources();
    // Built by hand, without the manager, so that the counts below come from these two objects
    // alone.
    auto bundle = std::make_shared<AssetBundleRes>(&kernel(), "texture/wood", "texture/wood", std::nullopt);
    auto asset = std::make_shared<ABAssetRes>(&kernel(), "texture/wood Wood", "Wood", bundle);
    // Creating the asset took the hold; the bundle would start at 0. This count is separate from
    // that of the shared pointer.
    EXPECT_EQ(bundle->refCount(), 1);

    int told = 0;
    asset->AddResLoadFinishListener([&](const std::string&) { ++told; });
    asset->Start(false);
    EXPECT_TRUE(asset->isFinish()); // its bundle never loaded
    EXPECT_EQ(told, 1);
    asset->AddResLoadFinishListener([&](const std::string&) { ++told; });
    asset->SetFinish();
    // Still 1: a listener added after the finish is not told, and finishing again tells nobody.
    EXPECT_EQ(told, 1);

    // The second call must change nothing: the asset gives up its hold on the bundle once, so the
    // count ends at 0 and not at -1.
    asset->DestorySelf();
    asset->DestorySelf();
    EXPECT_EQ(bundle->refCount(), 0);
    EXPECT_EQ(asset->ToString(), "ABAssetRes: texture/wood Wood Name:texture/wood Wood Ref:0");
}

TEST_F(ResLoadTest, TheGameCanBeLaunchedAgainInTheSameProcess)
{
    WriteBundles({{"texture/wood", {"Wood"}}});
    // The managers behind S() outlive each world, so the second launch fails if the first left
    // anything in them.
    for (int launch = 0; launch < 2; ++launch) {
        StartResources();
        ResLoader loader;
        ResPath::AddResByName(&loader, "Wood");
        ASSERT_TRUE(Load(loader)) << "launch " << launch;
        EXPECT_NE(ResPath::GetResourceByName<Engine::Asset>(&ResourceMgr::S(), "Wood"), nullptr);
        // The handle is still alive here and is destroyed only after the engine's restart, so its
        // end must cope with a world that is gone.
        StopWorld();
        RestartEngine();
    }
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(ResLoadTest, EarlierPrioritiesWaitInFrontAndEqualOnesKeepTheirOrder)
{
    ResStrategyModule strategy;
    const auto res = [&](std::string fullName) { return std::make_shared<ResourceRes>(nullptr, std::move(fullName)); };
    std::vector<BaseRes::Ptr> waiting;
    const auto add = [&](const std::string& fullName) {
        // The position is worked out from the list as it stands before the insertion.
        const BaseRes::Ptr added = res(fullName);
        waiting.insert(waiting.begin() + static_cast<std::ptrdiff_t>(strategy.GetWaitLoadPos(waiting, *added)), added);
    };
    for (const char* fullName : {"prefab/a", "texture/b", "prefab/c", "scene/d", "audio/e"})
        add(fullName);

    std::vector<std::string> order;
    for (const BaseRes::Ptr& entry : waiting)
        order.push_back(entry->fullName());
    // Step by step: a; b goes in front of a; c goes behind a, its equal; d goes between b and a; e
    // goes to the end. That gives b, d, a, c, e.
    EXPECT_EQ(order, (std::vector<std::string>{"texture/b", "scene/d", "prefab/a", "prefab/c", "audio/e"}));

    // Neither Max nor Invalid is a type that can have a strategy, so each call logs one error.
    strategy.SetStrategy(ResType::Max, -5, 0, true);
    strategy.SetStrategy(ResType::Invalid, -5, 0, true);
    EXPECT_EQ(m_Log.Count("[ResStrategyModule:SetStrategy]invalid res type."), 2);
}

TEST_F(ResLoadTest, DownloadedImagesAndBundlesArePublished)
{
    StartResources();
    // Two different sides, so that a swap of width and height would show in the size check.
    Engine::Texture picture(2, 3);
    const auto image = m_Folder.path() / "net" / "icon.png";
    std::filesystem::create_directories(image.parent_path());
    ASSERT_TRUE(Engine::SavePng(picture, image));
    Engine::BundleWriter writer("net");
    writer.Add("Banner", Engine::BinaryAsset({7}));
    m_Folder.Write("net/banner.assetbundle", AsText(writer.Finish()));

    const std::string folder = "NetImage:file://" + (m_Folder.path() / "net").string();
    ResLoader loader;
    // The missing file fails on its own; the other two are published and the batch completes.
    for (const char* file : {"/icon.png", "/banner.assetbundle", "/missing.png"})
        loader.AddRes(folder + file);
    ASSERT_TRUE(Load(loader));

    const auto texture = ResourceMgr::S().GetResource<Engine::Texture>(folder + "/icon.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size(), glm::ivec2(2, 3));
    // The bundle's asset is published under the address of the file, not under its own name
    // "Banner".
    EXPECT_NE(ResourceMgr::S().GetResource<Engine::BinaryAsset>(folder + "/banner.assetbundle"), nullptr);
    EXPECT_EQ(ResourceMgr::S().GetResource(folder + "/missing.png"), nullptr);
    EXPECT_TRUE(m_Log.Contains("WWW Errors:"));
}

} // namespace
