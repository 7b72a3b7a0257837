/*
 * Keeps a menu's parent and child rows in one flat vector and addresses them from outside by the
 * pair of group id and child index. Selection, hiding and folding are recorded as flags in the row
 * structs, while DrawRow is handed a separate cell node together with a row index, so a row's
 * state does not belong to the node that displays it. Owners plug in through a click validator,
 * callbacks for refreshing and selecting, and an event for changed open segments. The style
 * setters only store their value, so a change of style does not by itself touch rows that already
 * exist.
 */
#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "foundation/Run.h"

#include <functional>
#include <string>
#include <vector>

namespace Brell {

class SingleScrollView;

// The two alternative parts of a menu row's cell.
class TreeMenuCellOperator final : public Engine::Component {
public:
    static void Describe(Engine::Fields<TreeMenuCellOperator>& fields);

    // Shows the one part and hides the other.
    Engine::Node* parentTemplate();
    Engine::Node* childTemplate();
    // These read the handles without changing which part is visible, unlike the pair above. Either
    // can return null when its handle refers to no live node.
    Engine::Node* parentPart() const { return m_ParentTemplate.get(); }
    Engine::Node* childPart() const { return m_ChildTemplate.get(); }

private:
    Base::Handle<Engine::Node> m_ParentTemplate;
    Base::Handle<Engine::Node> m_ChildTemplate;
};

// A two-level collapsible menu in a vertical single-line list: groups of a parent row and child rows.
class TreeMenuView final : public Engine::Component {
public:
    // The numbers are written out, so reordering the names leaves the values of the enumerators
    // unchanged.
    enum class Menu_Type { Parent = 0, Child = 1 };
    enum class Open_Style { SingleOpen = 0, MultipleOpen = 1 };
    enum class Parent_Select_Style { SelectFirstChild = 0, OpenChild = 1, SelectSelf = 2 };

    // A default row is a folded, visible, unselected parent of group 0; whoever creates a row must
    // fill in the ids before it can be told apart from others.
    struct CellItem {
        Menu_Type m_MenuType = Menu_Type::Parent;
        int m_Index = 0;
        int m_GroupID = 0;
        int m_ChildIndex = 0;
        bool m_IsHide = false;
        bool m_IsSelect = false;
        bool m_IsSpread = false;
        bool m_IsShowChildName = false;
        float m_RoateArrow = 180;
        std::string m_TitleName;
        std::string m_TitleChildName;

        int SortScore() const { return m_GroupID; }
        // Positive when b has the larger group id, so a three-way sort puts higher groups first:
        // groups 2 and 5 give 3, and 5 goes ahead. Rows of one group compare as 0, so their order
        // within the group survives only in a stable sort.
        static int CellDataComparor(const CellItem& a, const CellItem& b) { return b.m_GroupID - a.m_GroupID; }
    };

    static void Describe(Engine::Fields<TreeMenuView>& fields);

    int AddItemMenu(int count);
    void Clear();
    void RefreshUI(int groupId, int childIndex);

    void SelectMenu(int groupId, int childIndex, bool isJump);
    void UnselectMenu();
    // Null takes the place of a row here, so MenuClose has to accept a null pointer.
    void FoldAllMenu() { MenuClose(nullptr); }
    void SetOnClickMenuCellValidator(std::function<bool(int, int)> validator)
    {
        // Replaces the previous validator. An empty function is a legal value, and calling one
        // throws, so it must be tested before use.
        m_OnClickMenuCellValidator = std::move(validator);
    }

    bool IsSelectMenu(int groupId, int childIndex) const;
    bool IsSpreadMenu(int groupId, int childIndex) const;
    bool IsShowChildName(int groupId, int childIndex) const;
    int GetSelectChildIndex() const;
    bool IsExitsChild(int groupId, int index) const;
    // The vertical span (start, end) of each open group's visible children.
    void GetSpreadSegmentList(std::vector<Engine::Vec2>* results) const;

    void JumpToStart(int groupId, int childIndex);
    void JumpToEnd(int groupId, int childIndex);

    void RefreshExistNodes();
    void NotifyRefreshCell(Engine::Node& part, int groupId, int childIndex);
    void NotifySpreadSegmentChanged();

    void SetRefreshUIParentCallBack(Run<Engine::Node&, int, int> callback)
    {
        m_RefreshUIParentCallBack = std::move(callback);
    }
    void SetSelectMenuParentCallBack(Run<int, int> callback) { m_SelectMenuParentCallBack = std::move(callback); }
    void SetMenuOpenStyle(Open_Style style) { m_MenuOpenStyle = style; }
    void SetParentSelectStyle(Parent_Select_Style style) { m_ParentSelectStyle = style; }
    void SetMaxCreateNumPerFrame(int count);
    // The spacing of the vertical layout group on the list's content, when it has one.
    void SetContentLineSpaceing(float spacing);
    void SetListView(SingleScrollView* view) { m_ListView = view; }
    void SetRowHeights(int parentHeight, int childHeight);
    Run<> onSpreadSegmentChanged;

    // This is the live vector, not a copy: references to its elements end when rows are cleared,
    // as OnDestroy does, or when adding rows reallocates it.
    const std::vector<CellItem>& rows() const { return m_CellDataList; }
    // What a click on the row's button does.
    void OnClickRow(int index);

private:
    void OnAwake() override;
    void OnDestroy() override { m_CellDataList.clear(); }
    void Hook();
    CellItem* Find(int groupId, int childIndex);
    const CellItem* Find(int groupId, int childIndex) const;
    int RowHeight(int index) const;
    void DrawRow(Engine::Node& cell, int index);
    void Open(const CellItem& row);
    void Fold(const CellItem* row);
    void MenuClose(const CellItem* row);
    void Refill();
    void SetSelectIndex(CellItem& row);
    void Select(CellItem& row);
    void Reset();
    bool HasChildren(int groupId) const;
    bool IsGroupOpen(int groupId) const;
    void ScrollIntoView(int index);
    Engine::Node* PartOf(Engine::Node& cell, const CellItem& row) const;

    Base::Handle<SingleScrollView> m_ListView;
    Base::Handle<Engine::Node> m_MenuTemplate;
    int m_ParentSelfGrowthIndex = 0;
    int m_SelfGrowthIndex = 0;
    int m_ParentHeight = 64;
    // Starts at 0, unlike the parent height of 64; SetRowHeights takes both together.
    int m_ChildHeight = 0;
    std::vector<CellItem> m_CellDataList;
    Open_Style m_MenuOpenStyle = Open_Style::SingleOpen;
    Parent_Select_Style m_ParentSelectStyle = Parent_Select_Style::SelectFirstChild;
    Run<Engine::Node&, int, int> m_RefreshUIParentCallBack;
    Run<int, int> m_SelectMenuParentCallBack;
    std::function<bool(int, int)> m_OnClickMenuCellValidator;
    int m_MaxCreateNumPerFrame = -1;
};

} // namespace Brell
