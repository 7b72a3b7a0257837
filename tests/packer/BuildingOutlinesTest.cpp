#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Format.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "packer/support/ContentFolderTest.h"
#include "support/Paths.h"

namespace Pack {
namespace {

using Engine::Vec3;

// The top of a model seen from straight above: the height of its highest face over each cell of a grid on the
// ground, around the model's origin. A building's outline, as the yard's camera sees it from above, is this map.
class HeightMap {
public:
    static constexpr float Cell = 0.1f;
    static constexpr float Reach = 3.6f;
    static constexpr int Side = static_cast<int>(2 * Reach / Cell);

    HeightMap() : m_Heights(static_cast<std::size_t>(Side) * Side, 0.0f) {}

    void Add(Vec3 a, Vec3 b, Vec3 c)
    {
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(area) < 1e-6f)
            return; // upright faces leave no top
        const auto first = [](float low) {
            return std::max(0, static_cast<int>(std::ceil((low + Reach) / Cell - 0.5f)));
        };
        const auto last = [](float high) {
            return std::min(Side - 1, static_cast<int>(std::floor((high + Reach) / Cell - 0.5f)));
        };
        for (int ix = first(std::min({a.x, b.x, c.x})); ix <= last(std::max({a.x, b.x, c.x})); ++ix) {
            for (int iz = first(std::min({a.z, b.z, c.z})); iz <= last(std::max({a.z, b.z, c.z})); ++iz) {
                const float x = (static_cast<float>(ix) + 0.5f) * Cell - Reach;
                const float z = (static_cast<float>(iz) + 0.5f) * Cell - Reach;
                const float u = ((b.x - x) * (c.z - z) - (c.x - x) * (b.z - z)) / area;
                const float v = ((c.x - x) * (a.z - z) - (a.x - x) * (c.z - z)) / area;
                const float w = 1 - u - v;
                if (u < 0 || v < 0 || w < 0)
                    continue;
                float& height = m_Heights[static_cast<std::size_t>(ix * Side + iz)];
                height = std::max(height, u * a.y + v * b.y + w * c.y);
            }
        }
    }

    float at(std::size_t cell) const { return m_Heights[cell]; }
    std::size_t cells() const { return m_Heights.size(); }

private:
    std::vector<float> m_Heights;
};

// Counts the cells where `test` holds for the heights of two maps.
template <typename Test>
int CountCells(const HeightMap& one, const HeightMap& other, Test test)
{
    int count = 0;
    for (std::size_t cell = 0; cell < one.cells(); ++cell)
        count += test(one.at(cell), other.at(cell)) ? 1 : 0;
    return count;
}

struct Kind {
    std::string name;
    std::vector<std::string> models; // one for each star, from the lowest
};

// The yard's buildings packed from the shipped models.
class BuildingOutlinesTest : public Testing::ContentFolderTest {
protected:
    BuildingOutlinesTest()
    {
        const std::filesystem::path content = m_Folder.path() / "content";
        std::filesystem::create_directories(content);
        for (const std::string_view part : {"prefab", "character", "animation", "parts"})
            std::filesystem::copy(Testing::SourcePath("content/" + std::string(part)), content / part);
        std::filesystem::copy(Testing::SourcePath("content/palette.yaml"), content / "palette.yaml");
        m_Folder.Write("content/font/fonts.yaml",
                       "font Quicksand: {package: fonts-quicksand, file: Quicksand-Bold.ttf}");
        m_Folder.Write("content/ui/items.svg", R"(<svg><symbol id="ui_icon_cash" width="8" height="8"/></svg>)");
    }

    // Opens the packed bundles as the game does; their templates carry the game's components.
    void OpenPackage()
    {
        RegisterContentClasses(Engine::Runtime::registry());
        for (auto& [path, bytes] : PackageFiles(*m_Build)) {
            if (m_Build->bundles().contains(path.substr(PackageFolder.size())))
                m_Bundles.push_back(Engine::Bundle::FromBytes(bytes, path));
        }
    }

    static HeightMap TopOf(const std::string& name)
    {
        HeightMap map;
        const auto model = std::dynamic_pointer_cast<Engine::Template>(Engine::Bundle::LoadFromAny(name));
        if (!model) {
            ADD_FAILURE() << name << " is not packed";
            return map;
        }
        Engine::Node& copy = model->Instantiate();
        Engine::Runtime::Step(0);
        for (const Engine::MeshRenderer* renderer : copy.GetComponentsInChildren<Engine::MeshRenderer>()) {
            if (!renderer->mesh() || !renderer->isActiveAndEnabled())
                continue;
            const Engine::Node& node = renderer->node();
            const auto vertices = renderer->mesh()->vertices();
            const auto indices = renderer->mesh()->indices();
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                map.Add(node.TransformPoint(vertices[indices[i]].position),
                        node.TransformPoint(vertices[indices[i + 1]].position),
                        node.TransformPoint(vertices[indices[i + 2]].position));
            }
        }
        copy.Destroy();
        Engine::Runtime::Step(0);
        return map;
    }

    std::vector<std::shared_ptr<Engine::Bundle>> m_Bundles;
};

// Each kind of building is known by its outline, at every star, and not by its roof colour alone; and every star
// adds something seen from above. The other woods' models of a kind take the oak one's shapes.
TEST_F(BuildingOutlinesTest, EachKindHasAnOutlineOfItsOwnAndGrowsWithItsStars)
{
    ASSERT_EQ(Pack(), "");
    OpenPackage();
    const std::vector<Kind> kinds = {
        {"wood store", {"Pre_Store_01_1", "Pre_Store_01_2", "Pre_Store_01_3"}},
        {"block mill", {"Pre_Factory_Block_01_1", "Pre_Factory_Block_01_2", "Pre_Factory_Block_01_3"}},
        {"board mill", {"Pre_Factory_Board_01_1", "Pre_Factory_Board_01_2", "Pre_Factory_Board_01_3"}},
        {"two-wood board works",
         {"Pre_Factory_Board_01_02_1", "Pre_Factory_Board_01_02_2", "Pre_Factory_Board_01_02_3"}},
        {"trade center", {"Pre_ForkliftFactory_1", "Pre_ForkliftFactory_2", "Pre_ForkliftFactory_3"}},
        {"pub", {"Pre_Pub"}},
        {"coin mint", {"Pre_CoinsFactory"}},
        {"home", {"Pre_Home"}},
    };
    std::vector<std::vector<HeightMap>> tops;
    for (const Kind& kind : kinds) {
        tops.emplace_back();
        for (const std::string& model : kind.models)
            tops.back().push_back(TopOf(model));
    }

    // Two outlines differ where one stands half a metre above the other over a fifth of what either covers.
    const auto covered = [](float one, float other) { return std::max(one, other) > 0.3f; };
    const auto apart = [](float one, float other) { return std::abs(one - other) > 0.5f; };
    for (std::size_t one = 0; one < kinds.size(); ++one) {
        for (std::size_t other = one + 1; other < kinds.size(); ++other) {
            for (std::size_t i = 0; i < tops[one].size(); ++i) {
                for (std::size_t j = 0; j < tops[other].size(); ++j) {
                    const HeightMap& a = tops[one][i];
                    const HeightMap& b = tops[other][j];
                    EXPECT_GT(CountCells(a, b, apart), CountCells(a, b, covered) / 5)
                        << kinds[one].models[i] << " and " << kinds[other].models[j] << " share an outline";
                }
            }
        }
    }

    // A star shows: its model rises by 0.3 m or more over at least 0.15 square metres of the ground.
    const auto risen = [](float lower, float higher) { return higher > lower + 0.3f; };
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        for (std::size_t star = 1; star < tops[kind].size(); ++star) {
            EXPECT_GE(CountCells(tops[kind][star - 1], tops[kind][star], risen), 15)
                << kinds[kind].models[star] << " looks like the star below it";
        }
    }

    // Only the wood tells the woods of a kind apart.
    for (const auto& [oak, other] : {std::pair{"Pre_Factory_Block_01_3", "Pre_Factory_Block_03_3"},
                                     std::pair{"Pre_Factory_Board_01_3", "Pre_Factory_Board_02_3"},
                                     std::pair{"Pre_Factory_Board_01_02_3", "Pre_Factory_Board_02_03_3"},
                                     std::pair{"Pre_Store_01_3", "Pre_Store_03_3"}}) {
        const HeightMap a = TopOf(oak);
        const HeightMap b = TopOf(other);
        EXPECT_LT(CountCells(a, b, [](float x, float y) { return std::abs(x - y) > 0.05f; }),
                  CountCells(a, b, covered) / 10)
            << oak << " and " << other;
    }
}

} // namespace
} // namespace Pack
