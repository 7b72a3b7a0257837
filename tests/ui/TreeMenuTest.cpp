/*
 * Builds a vertical list of 300 x 64 cells under a bare canvas, attaches a tree menu to it and
 * clicks rows by flat index. The menu reports each selection through a callback, which the fixture
 * stores as "group:child" text, with child 0 standing for the parent row. Tests compare that
 * record with the fold state and with the height of the list's content. No UI module or bundle
 * takes part.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"
#include "ui/SingleScrollView.h"
#include "ui/TreeMenuView.h"

using namespace Brell;
using Menu = TreeMenuView;

namespace {

class TreeMenuTest : public Testing::EngineTest {
protected:
    TreeMenuTest()
    {
        Engine::Node& canvas = Engine::Node::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>().SetSizeDelta({1920, 1080});
        canvas.AddComponent<Engine::Canvas>();
        Engine::Node& root = Engine::Node::Create("List", &canvas);
        // Inactive while it is assembled, so the scroll view is not enabled before its content,
        // viewport and cell template are set.
        root.SetActive(false);
        root.AddComponent<Engine::RectTransform>().SetSizeDelta({300, 1000});
        Engine::Node& viewport = Engine::Node::Create("Viewport", &root);
        auto& viewRect = viewport.AddComponent<Engine::RectTransform>();
        Engine::Node& content = Engine::Node::Create("Content", &viewport);
        auto& contentRect = content.AddComponent<Engine::RectTransform>();
        Engine::Node& model = Engine::Node::Create("Row", &content);
        model.AddComponent<Engine::RectTransform>().SetSizeDelta({300, 64});
        model.AddComponent<Engine::HitArea>();
        model.AddComponent<Engine::Button>();
        auto& list = root.AddComponent<SingleScrollView>();
        list.SetContent(&contentRect);
        list.SetViewport(&viewRect);
        list.SetDirections(false, true);
        list.SetCellTemplate(&model);
        list.SetCellSize(300, 64);
        // Far more than the rows of any test here, so that the limit per frame does not hold back
        // a cell that Click needs.
        list.SetMaxCreateCountPerFrame(100);
        root.SetActive(true);
        m_List = &list;

        m_Menu = &Engine::Node::Create("Menu").AddComponent<Menu>();
        m_Menu->SetListView(&list);
        // Parent rows are 64 high and child rows 40; the heights expected below are sums of these
        // two.
        m_Menu->SetRowHeights(64, 40);
        m_Menu->SetSelectMenuParentCallBack([this](int group, int child) {
            m_Selected.push_back(std::to_string(group) + ":" + std::to_string(child));
        });
    }

    // Takes the flat row index, counted over parents and children alike, hidden ones included.
    // Invokes the button directly, without a raycast. A failed ASSERT leaves only this helper, not
    // the calling test.
    void Click(int index)
    {
        Engine::Node* cell = m_List->GetCell(index);
        ASSERT_NE(cell, nullptr) << index;
        cell->GetComponent<Engine::Button>()->onClick().Invoke();
    }

    SingleScrollView* m_List = nullptr;
    Menu* m_Menu = nullptr;
    std::vector<std::string> m_Selected;
};

TEST_F(TreeMenuTest, GroupsTakeFlatIndicesAndOpenOneAtATime)
{
    // The count includes the parent row. Groups of 3, 3 and 1 give 7 rows: group 0 has rows 0 to
    // 2, group 1 rows 3 to 5, group 2 row 6.
    EXPECT_EQ(m_Menu->AddItemMenu(3), 0);
    EXPECT_EQ(m_Menu->AddItemMenu(3), 1);
    EXPECT_EQ(m_Menu->AddItemMenu(1), 2);
    ASSERT_EQ(m_Menu->rows().size(), 7u);
    EXPECT_EQ(m_Menu->rows()[6].m_Index, 6);
    EXPECT_TRUE(m_Menu->rows()[1].m_IsHide);

    // The first child of group 0 is chosen: its group opens.
    m_Menu->RefreshUI(0, 1);
    EXPECT_EQ(m_Selected, (std::vector<std::string>{"0:1"}));
    EXPECT_TRUE(m_Menu->IsSpreadMenu(0, 0));
    EXPECT_EQ(m_Menu->GetSelectChildIndex(), 1);
    // Hidden rows take no height: two parents, two open children, one parent.
    EXPECT_EQ(m_List->content()->sizeDelta().y, 64 + 40 + 40 + 64 + 64);

    // SelectFirstChild on a folded parent selects it and its first child; SingleOpen folds group 0.
    m_Selected.clear();
    // Row 3 is the parent of group 1.
    Click(3);
    EXPECT_EQ(m_Selected, (std::vector<std::string>{"1:0", "1:1"}));
    EXPECT_FALSE(m_Menu->IsSpreadMenu(0, 0));
    EXPECT_TRUE(m_Menu->IsSpreadMenu(1, 0));
    std::vector<Engine::Vec2> segments;
    m_Menu->GetSpreadSegmentList(&segments);
    // The open children start below two parents, 64 + 64 = 128, and end after two child rows, 128
    // + 40 + 40 = 208.
    EXPECT_EQ(segments, (std::vector<Engine::Vec2>{{128, 208}}));

    // A click on an open parent folds it and keeps the selection.
    m_Selected.clear();
    Click(3);
    EXPECT_FALSE(m_Menu->IsSpreadMenu(1, 0));
    EXPECT_TRUE(m_Menu->IsSelectMenu(1, 1));
    EXPECT_TRUE(m_Selected.empty());
}

TEST_F(TreeMenuTest, StylesAndTheValidatorDecideWhatAClickDoes)
{
    // Two groups of a parent and one child: rows 0 and 1, then 2 and 3.
    m_Menu->AddItemMenu(2);
    m_Menu->AddItemMenu(2);
    m_Menu->SetMenuOpenStyle(Menu::Open_Style::MultipleOpen);
    m_Menu->SetParentSelectStyle(Menu::Parent_Select_Style::OpenChild);
    m_Menu->RefreshUI(0, 1);
    RunFrames();
    m_Selected.clear();
    // A child of another group is selected, so the parent only opens.
    Click(2);
    EXPECT_TRUE(m_Selected.empty());
    EXPECT_TRUE(m_Menu->IsSpreadMenu(0, 0));
    EXPECT_TRUE(m_Menu->IsSpreadMenu(1, 0));
    EXPECT_TRUE(m_Menu->IsShowChildName(0, 0));

    m_Menu->SetOnClickMenuCellValidator([](int, int) { return false; });
    // Row 3 is child 1 of group 1, visible since the click above opened its group. The validator
    // refuses it, so 0:1 stays selected.
    Click(3);
    EXPECT_TRUE(m_Selected.empty());
    EXPECT_TRUE(m_Menu->IsSelectMenu(0, 1));
    // A group that was never added has no children, while index 0, the parent row, counts as
    // existing.
    EXPECT_FALSE(m_Menu->IsExitsChild(5, 0));
    EXPECT_TRUE(m_Menu->IsExitsChild(1, 0));
}

} // namespace
