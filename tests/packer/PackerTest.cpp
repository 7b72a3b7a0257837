/*
 * Tests the packer from YAML text to loaded assets. A test adds its sources to a content object,
 * Pack runs the standard pipeline over them, and the checks then read the build's bundles and
 * faults or load assets back from the packed bytes, through OpenBundles or through an archive on
 * disk. Lamp carries field values through this round trip. Pack makes a fresh build but keeps the
 * sources and the reading faults, so a test that wants a clean start has to clear them itself.
 */
#include "pack/Packer.h"

#include <gmock/gmock.h>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "engine/support/EngineTest.h"
#include "pack/Archive.h"

namespace Pack {
namespace {

using Engine::Node;
using testing::HasSubstr;
using Testing::IsNear;

// A component with a field of every kind that content sets.
class Lamp : public Engine::Component {
public:
    enum class Mode { Steady, Blink };

    static void Describe(Engine::Fields<Lamp>& fields)
    {
        // The strings are the keys that YAML uses under Lamp. A key that is not listed, such as
        // 'watts', is reported as a fault and not skipped.
        fields.Add("mode", &Lamp::mode)
            .Add("tint", &Lamp::tint)
            .Add("power", &Lamp::power)
            .Add("bulb", &Lamp::bulb)
            .Add("twin", &Lamp::twin)
            .Add("slots", &Lamp::slots)
            .Add("clip", &Lamp::clip);
    }

    Mode mode = Mode::Steady;
    Engine::Color tint;
    float power = 1;
    Base::Handle<Node> bulb;
    Base::Handle<Lamp> twin;
    std::vector<Base::Handle<Node>> slots;
    std::shared_ptr<Engine::AnimationClip> clip;
};

class PackerTest : public Testing::EngineTest {
protected:
    PackerTest()
    {
        RegisterContentClasses(m_Registry);
        // Lamp has to be in both registries: packing reads its fields through the fixture's own,
        // while the engine makes the component again through the runtime's when a test loads it.
        m_Registry.components.Add<Lamp>();
        Engine::Runtime::registry().components.Add<Lamp>();
    }

    void Add(const std::string& path, std::string_view yaml) { m_Content.AddYaml(yaml, path, m_Loading); }

    // Packs what was added; the faults, one a line, or empty.
    std::string Pack()
    {
        // A second call drops the earlier build, so references into its bundles end there. Sources
        // added since then are packed together with the old ones.
        m_Build = std::make_unique<Build>(m_Content, m_Registry);
        // The member function Pack does not hide the namespace here, as a name before :: is looked
        // up among namespaces and types alone.
        Pack::Run(StandardPipeline(), *m_Build);
        std::string faults;
        for (const auto& lines : {m_Loading.lines(), m_Build->diagnostics().lines()}) {
            for (const std::string& line : lines)
                faults += line + "\n";
        }
        return faults;
    }

    // Opens every packed bundle, as the game does.
    std::vector<std::shared_ptr<Engine::Bundle>> OpenBundles()
    {
        std::vector<std::shared_ptr<Engine::Bundle>> bundles;
        for (auto& [path, bytes] : PackageFiles(*m_Build)) {
            // Cutting the folder off the path gives the name that the build knows a bundle by,
            // such as prefab/post; files that are no bundles, such as the bundle list, are passed
            // over. substr throws if a path is shorter than the prefix.
            if (m_Build->bundles().contains(path.substr(PackageFolder.size())))
                bundles.push_back(Engine::Bundle::FromBytes(bytes, path));
        }
        // Callers hold on to this vector while they use LoadFromAny, which is told no bundle and
        // so has to search the open ones.
        return bundles;
    }

    Engine::Registry m_Registry;
    Content m_Content;
    Diagnostics m_Loading;
    std::unique_ptr<Build> m_Build;
};

constexpr std::string_view Palette = R"(
colors palette:
  ink: "#202830"
  gold: "#f0c040"
)";

TEST_F(PackerTest, TemplatesReuseRepeatAndReferToTheirNodesAndAssets)
{
    Add("palette.yaml", Palette);
    Add("parts/lamps.yaml", R"(
part Bulb:
  params: {glow: ~}
  Lamp: {tint: $glow, power: ($glow == gold) * 2}

part SpareBulb: {use: Bulb}
)");
    Add("animation/blink.yaml", "AnimationClip Blink: {length: 0.5}");
    // Three bulbs with a step of 1 stand at x = 0, 1 and 2. $glow == gold counts as 1, so their
    // power is 1 * 2 = 2, while the spare bulbs get ink and end at 0. Mirroring makes two nodes,
    // with $side as r and then l. Pre_ShortPost lowers the count to 1 and moves an inner node that
    // it names by its path.
    Add("prefab/post.yaml", R"(
template Pre_Post:
  params: {count: 3, tint: gold}
  Lamp: {mode: Blink, tint: ink+1/50, bulb: Arm/Bulb0, twin: Sparer, slots: [Slot*], clip: Blink}
  children:
    - {name: Arm, at: [0, 2, 0], children: [{use: Bulb, glow: $tint, name: Bulb$i, row: {count: $count, step: [1, 0, 0]}}]}
    - {name: Slot$i, at: [$i * 2, 0], repeat: 2}
    - {use: SpareBulb, glow: ink, name: Spare$side, at: [0.5, 0, 0], mirror: x}
    - {at: [9, 9, 9], children: [{name: Deep, at: [1, 0, 0]}]}

template Pre_ShortPost:
  use: Pre_Post
  count: 1
  /Arm: {at: [0, 1, 0]}
)");
    ASSERT_EQ(Pack(), "");
    const auto bundles = OpenBundles();
    const auto post = Engine::Bundle::LoadFromAny("Pre_Post");
    ASSERT_TRUE(post);
    const Node& root = std::dynamic_pointer_cast<Engine::Template>(post)->root();

    const Lamp& lamp = *root.GetComponent<Lamp>();
    EXPECT_EQ(lamp.mode, Lamp::Mode::Blink);
    EXPECT_EQ(lamp.bulb.get(), root.Find("Arm/Bulb0"));
    ASSERT_EQ(lamp.slots.size(), 2u);
    EXPECT_EQ(lamp.slots[1]->name(), "Slot1");
    EXPECT_TRUE(IsNear(lamp.slots[1]->localPosition(), {2, 0, 0}));
    ASSERT_TRUE(lamp.clip);
    EXPECT_FLOAT_EQ(lamp.clip->length, 0.5f);
    // The 50 after the slash is the opacity in percent. The +1 makes ink lighter, so red must rise
    // above the palette's 0x20.
    EXPECT_NEAR(lamp.tint.a, 0.5f, 1e-6);
    EXPECT_GT(lamp.tint.r, 0x20 / 255.0f);

    ASSERT_TRUE(root.Find("Arm/Bulb2"));
    EXPECT_TRUE(IsNear(root.Find("Arm/Bulb2")->localPosition(), {2, 0, 0}));
    EXPECT_EQ(root.Find("Arm/Bulb2")->GetComponent<Lamp>()->power, 2);
    // The mirror image comes second, across x.
    ASSERT_TRUE(root.Find("Sparer") && root.Find("Sparel"));
    EXPECT_EQ(root.Find("Sparer")->GetComponent<Lamp>()->power, 0);
    EXPECT_TRUE(IsNear(root.Find("Sparel")->localPosition(), {-0.5f, 0, 0}));
    EXPECT_EQ(lamp.twin.get(), root.Find("Sparer")->GetComponent<Lamp>());
    // An unnamed node melts away, and what it held moves up.
    ASSERT_TRUE(root.Find("Deep"));
    EXPECT_TRUE(IsNear(root.Find("Deep")->localPosition(), {10, 9, 9}));

    const auto shortPost = Engine::Bundle::LoadFromAny("Pre_ShortPost");
    ASSERT_TRUE(shortPost);
    const Node& other = std::dynamic_pointer_cast<Engine::Template>(shortPost)->root();
    EXPECT_EQ(other.name(), "Pre_ShortPost");
    EXPECT_TRUE(other.Find("Arm/Bulb0") && !other.Find("Arm/Bulb1"));
    EXPECT_TRUE(IsNear(other.Find("Arm")->localPosition(), {0, 1, 0}));
}

TEST_F(PackerTest, ShapesMeltIntoOneMeshForEachNamedNodeAndEqualMeshesAreStoredOnce)
{
    Add("palette.yaml", Palette);
    Add("depend/materials.yaml", "Material Shiny: {color: gold}");
    // The box stands on y = 0 and reaches 2; the cone, 0.4 high around 2.2, runs from 2.0 to 2.4.
    // Neither has a name, so both go into the mesh of Pre_Post. The named spheres keep nodes and
    // renderers of their own.
    Add("prefab/posts.yaml", R"(
template Pre_Post:
  color: ink
  children:
    - {box: [0.2, 2, 0.2], on: [0, 0, 0]}
    - {cone: [0.3, 0.4], at: [0, 2.2, 0], color: gold}
    - {name: Lamp$i, at: [$i, 1, 0], row: {count: 2, step: [1, 0, 0]}, sphere: 0.1, material: Shiny, shadow: false}

template Pre_Posts:
  children:
    - {use: Pre_Post, at: [$i * 3, 0], repeat: 2}

scene PostYard: {children: [{use: Pre_Post, name: Post}]}
)");
    ASSERT_EQ(Pack(), "");
    int meshes = 0;
    for (const auto& asset : m_Build->bundles().at("prefab/posts").assets)
        meshes += asset.kind == "Mesh";
    // The post with its cap, and one lamp for both.
    EXPECT_EQ(meshes, 2);
    // A material in another bundle makes a dependency, while templates and meshes of the same
    // bundle make none.
    EXPECT_THAT(m_Build->bundles().at("prefab/posts").dependencies, testing::ElementsAre("depend/materials"));

    const auto bundles = OpenBundles();
    const auto posts = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny("Pre_Posts"));
    ASSERT_TRUE(posts);
    const Node& root = posts->root();
    ASSERT_EQ(root.childCount(), 2);
    const Node& post = root.child(1);
    EXPECT_EQ(post.name(), "Pre_Post");
    EXPECT_TRUE(IsNear(post.localPosition(), {3, 0, 0}));
    using Engine::MeshRenderer;
    const auto& body = *post.GetComponent<MeshRenderer>();
    ASSERT_TRUE(body.mesh());
    // The box has 12 triangles. The cone has 8 on its side and 6 in its base, since an octagon
    // splits into 8 - 2 = 6 triangles.
    EXPECT_EQ(body.mesh()->triangleCount(), 12 + 8 + 6);
    EXPECT_NEAR(body.mesh()->bounds().min.y, 0, 1e-5);
    EXPECT_NEAR(body.mesh()->bounds().max.y, 2.4, 1e-5);
    EXPECT_TRUE(body.castsShadows());
    const auto& lamp = *post.Find("Lamp1")->GetComponent<MeshRenderer>();
    EXPECT_EQ(lamp.mesh(), post.Find("Lamp0")->GetComponent<MeshRenderer>()->mesh());
    ASSERT_TRUE(lamp.sharedMaterial());
    EXPECT_EQ(lamp.sharedMaterial()->name(), "Shiny");
    EXPECT_FALSE(lamp.castsShadows());
}

TEST_F(PackerTest, TheGameFindsBundlesAndBuiltInResourcesInThePackage)
{
    Add("animation/blink.yaml", "AnimationClip Blink: {length: 0.5}");
    Add("prefab/post.yaml", "template Pre_Post: {Lamp: {clip: Blink}}");
    Add("resources/settings.yaml", "template Brell/UI/UIRoot: {Lamp: {power: 3}}\nAnimationClip Settings/Fade: {}\n");
    ASSERT_EQ(Pack(), "");
    const std::map<std::string, Engine::Bytes> files = PackageFiles(*m_Build);
    EXPECT_TRUE(files.contains("assets/builtin"));
    EXPECT_TRUE(files.contains("assets/res/bundlelist.dat"));
    ASSERT_EQ(WriteArchive(m_Folder.path() / "assets.zip", files), "");
    // From here on the engine reads from this archive, so the path has to be set before the first
    // load.
    Engine::Paths::SetPackageFile((m_Folder.path() / "assets.zip").string());

    const auto root = Engine::Resources::Load<Engine::Template>("Brell/UI/UIRoot");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->root().GetComponent<Lamp>()->power, 3);
    // The clip is packed as Settings/Fade; the last part of its name is enough to find it.
    EXPECT_TRUE(Engine::Resources::Load<Engine::AnimationClip>("Fade"));
    const auto clips = Engine::Bundle::Open(Engine::Paths::streamingFolder() + "/animation/blink");
    const auto posts = Engine::Bundle::Open(Engine::Paths::streamingFolder() + "/prefab/post");
    ASSERT_TRUE(clips && posts);
    EXPECT_EQ(posts->dependencies(), std::vector<std::string>{"animation/blink"});
    const auto post = posts->Load<Engine::Template>("Pre_Post");
    ASSERT_TRUE(post);
    EXPECT_FLOAT_EQ(post->root().GetComponent<Lamp>()->clip->length, 0.5f);
}

TEST_F(PackerTest, BundlesDependOnTheBundlesTheyReferTo)
{
    Add("animation/blink.yaml", "AnimationClip Blink: {length: 0.5}");
    Add("prefab/post.yaml", "template Pre_Post: {Lamp: {clip: Blink}}");
    Add("scene/yard.yaml", "scene Yard: {children: [{use: Pre_Post, at: [1, 2]}, {name: Sun}]}");
    ASSERT_EQ(Pack(), "");
    const auto& bundles = m_Build->bundles();
    EXPECT_THAT(bundles.at("prefab/post").dependencies, testing::ElementsAre("animation/blink"));
    // A template used in a scene is written out in full, so the scene needs the clip's bundle but not the template's.
    EXPECT_THAT(bundles.at("scene/yard").dependencies, testing::ElementsAre("animation/blink"));
    EXPECT_EQ(ListedPath("prefab/post", bundles.at("prefab/post").assets.front()), "prefab/post/Pre_Post.template");
}

TEST_F(PackerTest, FaultsNameTheirFileLineAndCause)
{
    // An empty fault means that the source must pack without one. Otherwise the text is just a
    // part of the output, so a case can leave open what it does not pin down, such as the parser's
    // own words.
    struct Case {
        std::string path;
        std::string yaml;
        std::string fault;
    };
    // Two names clash when they differ in case alone, as A and a, or in case and an extension, as
    // Log and log.anim; the later line is the one reported. The last two cases belong together: a
    // built-in resource may refer to a clip among the resources, but not to one in a bundle.
    const Case cases[] = {
        {"prefab/a.yaml", "template A:\n  Lantern: {}\n", "prefab/a.yaml:2: there is no component class 'Lantern'"},
        {"prefab/a.yaml", "template A:\n  Lamp:\n    watts: 3\n", "prefab/a.yaml:3: Lamp has no field 'watts'"},
        {"prefab/a.yaml", "template A:\n  Lamp: {mode: Off}\n", "'Off' is not one of Steady, Blink"},
        {"prefab/a.yaml", "template A:\n  Lamp: {bulb: Nowhere}\n", "prefab/a.yaml:2: there is no node 'Nowhere'"},
        {"prefab/a.yaml", "template A:\n  Lamp: {tint: mauve}\n", "'mauve' is no colour of the palette"},
        {"prefab/a.yaml", "template A:\n  Lamp: {clip: Missing}\n", "there is no AnimationClip named 'Missing'"},
        {"prefab/a.yaml", "template A:\n  Lamp: {clip: B}\ntemplate B: {}\n",
         "'B' is a Template, not an AnimationClip"},
        {"prefab/a.yaml", "template A: {}\ntemplate a: {}\n",
         "prefab/a.yaml:2: the name 'a' is taken by prefab/a.yaml:1"},
        {"prefab/a.yaml", "template Log: {}\nAnimationClip log.anim: {}\n",
         "prefab/a.yaml:2: the name 'log.anim' is taken by prefab/a.yaml:1"},
        {"prefab/a.yaml", "template A: {use: B}\ntemplate B: {use: A}\n", "uses itself"},
        {"prefab/a.yaml", "template A:\n  children:\n    - {use: Gone}\n",
         "prefab/a.yaml:3: there is no template or part"},
        {"prefab/a.yaml", "template A:\n  girth: [1, 2]\n", "prefab/a.yaml:2: 'girth' is no key of a node"},
        {"ui/a.yaml", "template A:\n  anchor: middle\n", "ui/a.yaml:2: 'middle' is no anchor"},
        {"ui/a.yaml", "template A:\n  children: [{name: B, anchor: left}]\n", "'B' needs a size"},
        {"ui/a.yaml", "template A: {size: 4, image: ui_nothing}\n", "there is no sprite named 'ui_nothing'"},
        {"prefab/a.yaml", "template A:\n  Lamp: {power: $watts}\n", "prefab/a.yaml:2: '$watts' means nothing here"},
        {"prefab/a.yaml", "template A: {Lamp: {power: 1}\n", "prefab/a.yaml:"},
        {"prefab/a.yaml", "template A:\n  children:\n    - {name: B, repeat: 1e9}\n",
         "prefab/a.yaml:3: a repeat makes"},
        {"prefab/a.yaml", "template A:\n  children:\n    - {cylinder: [1, 1], sides: 100000}\n", "'sides' is from 3"},
        {"cars/a.yaml", "template A: {}\n", "cars/a.yaml: 'cars' is no kind of bundle"},
        {"font/a.yaml", "font F: {package: fonts-none, file: Nowhere.ttf}\n",
         "font/a.yaml:1: there is no font file 'Nowhere.ttf': install the package fonts-none"},
        {"resources/ui.yaml", "template Brell/UI/Root: {Lamp: {clip: Blink}}\nAnimationClip Blink: {}\n", ""},
        {"resources/ui.yaml", "template Brell/UI/Root: {Lamp: {clip: Fade}}\n", "a built-in resource cannot refer"},
    };
    Add("animation/fade.yaml", "AnimationClip Fade: {}");
    for (const Case& test : cases) {
        // Sources and reading faults would otherwise carry over, and the next case's template A
        // would clash with this one's.
        m_Content = Content();
        m_Loading = Diagnostics();
        Add("animation/fade.yaml", "AnimationClip Fade: {}");
        Add(test.path, test.yaml);
        const std::string faults = Pack();
        if (test.fault.empty())
            EXPECT_EQ(faults, "") << test.yaml;
        else
            EXPECT_THAT(faults, HasSubstr(test.fault)) << test.yaml;
    }
}

TEST_F(PackerTest, ACycleOfBundlesFailsTheBuild)
{
    Add("prefab/a.yaml", "template A: {}\nAnimationClip ClipA: {}\n");
    Add("prefab/b.yaml", "template B: {Lamp: {clip: ClipA}}\nAnimationClip ClipB: {}\n");
    Add("prefab/c.yaml", "template C: {Lamp: {clip: ClipB}}\n");
    EXPECT_EQ(Pack(), "");
    Add("prefab/d.yaml", "template D: {Lamp: {clip: ClipD}}\n");
    m_Content = Content();
    Add("prefab/a.yaml", "template A: {Lamp: {clip: ClipC}}\nAnimationClip ClipA: {}\n");
    Add("prefab/b.yaml", "template B: {Lamp: {clip: ClipA}}\nAnimationClip ClipB: {}\n");
    Add("prefab/c.yaml", "template C: {Lamp: {clip: ClipB}}\nAnimationClip ClipC: {}\n");
    // ClipC closes the loop: a needs c, c needs b, and b needs a again. The fault is placed at the
    // reference in b.yaml that leads back to the first bundle of the chain.
    EXPECT_THAT(
        Pack(),
        HasSubstr("prefab/b.yaml:1: the bundles depend on each other: prefab/a > prefab/c > prefab/b > prefab/a"));
}

TEST_F(PackerTest, TheSameSourcesGiveTheSameBytes)
{
    Add("palette.yaml", Palette);
    // The scatter, the scale range and pick all leave a value to chance, so equal bytes show that
    // the draws repeat from one build to the next.
    Add("prefab/rocks.yaml", R"(
template Pre_Rocks:
  children:
    - {name: Rock$i, scatter: {count: 6, area: [10, 10], apart: 1}, scale: 0.5..1.5}
    - {name: Pebble, Lamp: {power: {pick: [1, 2, 3]}}}
)");
    ASSERT_EQ(Pack(), "");
    const Testing::TempFolder folder;
    ASSERT_EQ(WriteArchive(folder.path() / "one.zip", PackageFiles(*m_Build)), "");
    ASSERT_EQ(Pack(), "");
    // The zip format holds file times as local time, so times that depend on the zone would give
    // other bytes here. TZ belongs to the whole process and is taken away again after the write.
    setenv("TZ", "Asia/Tokyo", 1);
    ASSERT_EQ(WriteArchive(folder.path() / "two.zip", PackageFiles(*m_Build)), "");
    unsetenv("TZ");
    const std::string one = folder.Read("one.zip");
    // Guards the next check, which two empty files would pass as well.
    EXPECT_GT(one.size(), 100u);
    EXPECT_EQ(one, folder.Read("two.zip"));

    const auto bundles = OpenBundles();
    const auto rocks = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny("Pre_Rocks"));
    ASSERT_TRUE(rocks);
    int placed = 0;
    for (int i = 0; i < 6; ++i) {
        // The scatter may place fewer rocks than it is asked for, so a missing one is passed over
        // and 4 of the 6 are enough. The area of 10 by 10 lies around the origin, which keeps x
        // within 5 either way.
        if (const Node* rock = rocks->root().Find("Rock" + std::to_string(i))) {
            ++placed;
            EXPECT_GE(rock->localScale().x, 0.5f);
            EXPECT_LE(rock->localScale().x, 1.5f);
            EXPECT_LE(std::abs(rock->localPosition().x), 5.0f);
        }
    }
    EXPECT_GE(placed, 4);
}

} // namespace
} // namespace Pack
