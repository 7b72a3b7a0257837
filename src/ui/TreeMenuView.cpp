/*
 * Shows a two-level menu as one flat scroll list, in which a parent row is followed by its child
 * rows and folded children stay in the list with height 0. Callers add groups with AddItemMenu and
 * then call RefreshUI, which gives the list its row count and selects a row. The list calls back
 * for the height and drawing of its cells. A click changes the select, hide and spread flags of
 * the rows, and Refill then makes the list show them. Callbacks report selections and let the
 * caller draw a cell's content.
 */
#include "ui/TreeMenuView.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Layout.h"
#include "engine/scene/Node.h"
#include "ui/SingleScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brell {

void TreeMenuCellOperator::Describe(Engine::Fields<TreeMenuCellOperator>& fields)
{
    fields.Add("m_ParentTemplate", &TreeMenuCellOperator::m_ParentTemplate)
        .Add("m_ChildTemplate", &TreeMenuCellOperator::m_ChildTemplate);
}

// Besides returning the parent part, this shows it and hides the child part, since one cell holds
// both. Call it just for a cell that is to be drawn as a parent.
Engine::Node* TreeMenuCellOperator::parentTemplate()
{
    if (Engine::Node* child = m_ChildTemplate.get())
        child->SetActive(false);
    if (Engine::Node* parent = m_ParentTemplate.get())
        parent->SetActive(true);
    return m_ParentTemplate.get();
}

Engine::Node* TreeMenuCellOperator::childTemplate()
{
    if (Engine::Node* parent = m_ParentTemplate.get())
        parent->SetActive(false);
    if (Engine::Node* child = m_ChildTemplate.get())
        child->SetActive(true);
    return m_ChildTemplate.get();
}

void TreeMenuView::Describe(Engine::Fields<TreeMenuView>& fields)
{
    fields.Add("m_ListView", &TreeMenuView::m_ListView)
        .Add("m_MenuTemplate", &TreeMenuView::m_MenuTemplate)
        .Add("m_ParentHeight", &TreeMenuView::m_ParentHeight)
        .Add("m_ChildHeight", &TreeMenuView::m_ChildHeight)
        .Add("m_MenuOpenStyle", &TreeMenuView::m_MenuOpenStyle)
        .Add("m_ParentSelectStyle", &TreeMenuView::m_ParentSelectStyle)
        .Add("m_MaxCreateNumPerFrame", &TreeMenuView::m_MaxCreateNumPerFrame);
}

void TreeMenuView::OnAwake()
{
    Hook();
    const Engine::Node* const model = m_MenuTemplate.get();
    const auto* const parts = model ? model->GetComponent<TreeMenuCellOperator>() : nullptr;
    if (!parts)
        return;
    // Reads heights through a const pointer, so the getters that switch the parts on and off are
    // not involved. The size is cut to a whole number, 49.8 becoming 49; without a part or rect
    // the configured height stays.
    const auto heightOf = [](const Engine::Node* part, int fallback) {
        const auto* const rect = part ? part->GetComponent<Engine::RectTransform>() : nullptr;
        return rect ? static_cast<int>(rect->size().y) : fallback;
    };
    m_ParentHeight = heightOf(parts->parentPart(), m_ParentHeight);
    m_ChildHeight = heightOf(parts->childPart(), m_ChildHeight);
}

// Connects the list to this menu. Repeated calls are harmless because the delegates are replaced,
// not added. They hold a handle, so a list that outlives the menu draws nothing and gets height 0.
void TreeMenuView::Hook()
{
    SingleScrollView* const list = m_ListView.get();
    if (!list)
        return;
    const Base::Handle<TreeMenuView> self(this);
    list->onCellUpdate = [self](Engine::Node& cell, int index) {
        if (TreeMenuView* menu = self.get())
            menu->DrawRow(cell, index);
    };
    list->onGetCellHeight = [self](int index) {
        const TreeMenuView* const menu = self.get();
        return menu ? menu->RowHeight(index) : 0;
    };
}

void TreeMenuView::SetRowHeights(int parentHeight, int childHeight)
{
    m_ParentHeight = parentHeight;
    m_ChildHeight = childHeight;
}

void TreeMenuView::SetMaxCreateNumPerFrame(int count)
{
    // At least one cell per frame, so 0 or a negative count cannot stop the list from being
    // filled.
    m_MaxCreateNumPerFrame = std::max(count, 1);
    if (SingleScrollView* list = m_ListView.get())
        list->SetMaxCreateCountPerFrame(m_MaxCreateNumPerFrame);
}

void TreeMenuView::SetContentLineSpaceing(float spacing)
{
    const SingleScrollView* const list = m_ListView.get();
    Engine::RectTransform* const content = list ? list->content() : nullptr;
    if (auto* layout = content ? content->node().GetComponent<Engine::VerticalLayoutGroup>() : nullptr)
        layout->SetSpacing(spacing);
}

// Adds one group and returns its id. The count includes the parent: with 4 and the next index at
// 5, the parent gets index 5, the children 6 to 8 with child indices 1 to 3, and the next group
// starts at 9. A count of 0 or less still adds the parent. Children start hidden, and the list
// learns of the new rows in RefreshUI.
int TreeMenuView::AddItemMenu(int count)
{
    const int group = m_ParentSelfGrowthIndex;
    CellItem parent;
    parent.m_MenuType = Menu_Type::Parent;
    parent.m_Index = m_SelfGrowthIndex;
    parent.m_GroupID = group;
    m_CellDataList.push_back(parent);
    for (int child = 1; child < count; ++child) {
        CellItem row;
        row.m_MenuType = Menu_Type::Child;
        row.m_Index = m_SelfGrowthIndex + child;
        row.m_GroupID = group;
        row.m_ChildIndex = child;
        row.m_IsHide = true;
        m_CellDataList.push_back(row);
    }
    // Grows by the number of rows just added, which keeps m_Index equal to the row's position. The
    // scroll calls rely on that.
    m_SelfGrowthIndex += std::max(count, 1);
    ++m_ParentSelfGrowthIndex;
    return group;
}

// Both counters restart with the list, so group ids and row indices begin at 0 again. The scroll
// view is not told here; RefreshUI passes it the new count.
void TreeMenuView::Clear()
{
    m_CellDataList.clear();
    m_ParentSelfGrowthIndex = 0;
    m_SelfGrowthIndex = 0;
}

// Returns the first match, or null. The pointer goes into m_CellDataList, so it must not be kept
// across AddItemMenu or Clear.
TreeMenuView::CellItem* TreeMenuView::Find(int groupId, int childIndex)
{
    for (CellItem& row : m_CellDataList) {
        if (row.m_GroupID == groupId && row.m_ChildIndex == childIndex)
            return &row;
    }
    return nullptr;
}

const TreeMenuView::CellItem* TreeMenuView::Find(int groupId, int childIndex) const
{
    return const_cast<TreeMenuView*>(this)->Find(groupId, childIndex);
}

// Height the list reserves for a row. A hidden row, or one whose existing cell is inactive, takes
// 0, which is how folding closes the gap. An index outside the rows gives the parent height.
int TreeMenuView::RowHeight(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size()))
        return m_ParentHeight;
    const CellItem& row = m_CellDataList[static_cast<std::size_t>(index)];
    const SingleScrollView* const list = m_ListView.get();
    const Engine::Node* const cell = list ? list->GetCell(index) : nullptr;
    if ((cell && !cell->activeSelf()) || row.m_IsHide)
        return 0;
    return row.m_MenuType == Menu_Type::Child ? m_ChildHeight : m_ParentHeight;
}

// Picks the half of the cell that matches the row and, through the template getters, switches the
// other half off. Falls back to the cell itself, so the result is never null and callers may
// dereference it.
Engine::Node* TreeMenuView::PartOf(Engine::Node& cell, const CellItem& row) const
{
    auto* const parts = cell.GetComponent<TreeMenuCellOperator>();
    if (!parts)
        return &cell;
    Engine::Node* const part = row.m_MenuType == Menu_Type::Parent ? parts->parentTemplate() : parts->childTemplate();
    return part ? part : &cell;
}

void TreeMenuView::DrawRow(Engine::Node& cell, int index)
{
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size()))
        return;
    CellItem& row = m_CellDataList[static_cast<std::size_t>(index)];
    cell.SetActive(!row.m_IsHide);
    if (row.m_MenuType == Menu_Type::Parent) {
        // A parent counts as spread when at least one child of its group is visible, so the flag
        // is worked out again from the children at each drawing. For a parent without children it
        // becomes false.
        row.m_IsSpread = std::ranges::any_of(m_CellDataList, [&row](const CellItem& other) {
            return other.m_GroupID == row.m_GroupID && other.m_MenuType == Menu_Type::Child && !other.m_IsHide;
        });
    }
    cell.SetName(std::to_string(index));
    Engine::Node& part = *PartOf(cell, row);
    NotifyRefreshCell(part, row.m_GroupID, row.m_ChildIndex);
    if (auto* button = part.GetComponent<Engine::Button>()) {
        // Drawing can happen again for the same cell, so the old handler must go first; otherwise
        // one click would run several, perhaps for other rows.
        button->onClick().Clear();
        const Base::Handle<TreeMenuView> self(this);
        // Captures the index and not the row, because a reference would dangle once m_CellDataList
        // grows.
        button->onClick().Add([self, index] {
            if (TreeMenuView* menu = self.get())
                menu->OnClickRow(index);
        });
    }
}

// Call after the groups have been added. The list must know the row count before SelectMenu can
// jump to a row.
void TreeMenuView::RefreshUI(int groupId, int childIndex)
{
    Hook();
    if (SingleScrollView* list = m_ListView.get())
        list->Refresh(static_cast<int>(m_CellDataList.size()), true);
    SelectMenu(groupId, childIndex, true);
}

// Shows the children of the row's whole group, whichever row of it is passed. The arrow is 0 when
// open and 180 when folded.
void TreeMenuView::Open(const CellItem& row)
{
    for (CellItem& other : m_CellDataList) {
        if (other.m_GroupID != row.m_GroupID)
            continue;
        if (other.m_MenuType == Menu_Type::Child) {
            other.m_IsHide = false;
        } else {
            other.m_RoateArrow = 0;
            other.m_IsSpread = true;
        }
    }
}

// The reverse of Open for the row's group, or for all groups when the row is null. Selection flags
// are left alone, so a folded child stays selected.
void TreeMenuView::Fold(const CellItem* row)
{
    for (CellItem& other : m_CellDataList) {
        if (row && other.m_GroupID != row->m_GroupID)
            continue;
        if (other.m_MenuType == Menu_Type::Child) {
            other.m_IsHide = true;
        } else {
            other.m_RoateArrow = 180;
            other.m_IsSpread = false;
        }
    }
}

void TreeMenuView::MenuClose(const CellItem* row)
{
    Fold(row);
    Refill();
}

void TreeMenuView::Refill()
{
    if (SingleScrollView* list = m_ListView.get())
        list->Refill();
}

void TreeMenuView::SelectMenu(int groupId, int childIndex, bool isJump)
{
    CellItem* const row = Find(groupId, childIndex);
    if (!row)
        return;
    // SetSelectIndex toggles parents and would close an open group. Folding it first makes sure
    // that selecting a parent ends with it open. Selecting a child does not unhide it, so its
    // group is opened here.
    if (row->m_MenuType == Menu_Type::Child)
        Open(*row);
    else
        Fold(row);
    SetSelectIndex(*row);
    if (isJump) {
        if (SingleScrollView* list = m_ListView.get())
            list->JumpToStart(row->m_Index);
    }
}

bool TreeMenuView::HasChildren(int groupId) const
{
    return std::ranges::any_of(m_CellDataList, [groupId](const CellItem& row) {
        return row.m_GroupID == groupId && row.m_MenuType == Menu_Type::Child;
    });
}

// True once one child is visible. A group without children is never open, so clicking its parent
// selects it each time and never folds it.
bool TreeMenuView::IsGroupOpen(int groupId) const
{
    return std::ranges::any_of(m_CellDataList, [groupId](const CellItem& row) {
        return row.m_GroupID == groupId && row.m_MenuType == Menu_Type::Child && !row.m_IsHide;
    });
}

void TreeMenuView::OnClickRow(int index)
{
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size()))
        return;
    CellItem& row = m_CellDataList[static_cast<std::size_t>(index)];
    // The validator can refuse the click before anything changes.
    if (m_OnClickMenuCellValidator && !m_OnClickMenuCellValidator(row.m_GroupID, row.m_ChildIndex))
        return;
    SetSelectIndex(row);
    // Tested after SetSelectIndex, so it holds when the click has opened the group; a click that
    // folded it does not scroll.
    if (row.m_MenuType == Menu_Type::Parent && row.m_IsSpread)
        ScrollIntoView(index);
    if (onSpreadSegmentChanged)
        ERunner::Run(onSpreadSegmentChanged);
}

void TreeMenuView::SetSelectIndex(CellItem& row)
{
    if (row.m_MenuType == Menu_Type::Child) {
        Select(row);
    } else if (IsGroupOpen(row.m_GroupID)) {
        // A second click on an open parent just folds it: the selection stays and no selection is
        // reported.
        Fold(&row);
        Refill();
        return;
    } else {
        Select(row);
        // Must come before Open, since it folds every group, this one included.
        if (m_MenuOpenStyle == Open_Style::SingleOpen)
            Fold(nullptr);
        Open(row);
    }
    Refill();
}

void TreeMenuView::Reset()
{
    for (CellItem& row : m_CellDataList) {
        row.m_IsSelect = false;
        row.m_IsShowChildName = false;
        row.m_TitleChildName.clear();
    }
}

// Sets the selection flags and reports the choice; hiding and showing rows is left to the caller.
// Selecting a child marks its parent too. For a parent the style decides: with SelectFirstChild,
// group 2 reports (2, 0) and then its first child (2, 1), while SelectSelf reports (2, 0) alone. A
// parent without children is reported alone under each style.
void TreeMenuView::Select(CellItem& row)
{
    const int group = row.m_GroupID;
    const auto report = [this](int groupId, int childIndex) {
        if (m_SelectMenuParentCallBack)
            ERunner::Run(m_SelectMenuParentCallBack, groupId, childIndex);
    };
    if (row.m_MenuType == Menu_Type::Child) {
        Reset();
        row.m_IsSelect = true;
        for (CellItem& parent : m_CellDataList) {
            if (parent.m_GroupID == group && parent.m_MenuType == Menu_Type::Parent) {
                parent.m_IsSelect = true;
                if (m_ParentSelectStyle == Parent_Select_Style::OpenChild)
                    parent.m_IsShowChildName = true;
            }
        }
        report(group, row.m_ChildIndex);
        return;
    }
    if (m_ParentSelectStyle == Parent_Select_Style::SelectFirstChild || !HasChildren(group)) {
        Reset();
        row.m_IsSelect = true;
        report(group, 0);
        for (CellItem& child : m_CellDataList) {
            if (child.m_GroupID == group && child.m_MenuType == Menu_Type::Child) {
                child.m_IsSelect = true;
                report(group, child.m_ChildIndex);
                break;
            }
        }
    } else if (m_ParentSelectStyle == Parent_Select_Style::SelectSelf) {
        Reset();
        row.m_IsSpread = true;
        row.m_IsSelect = true;
        report(group, 0);
    } else {
        const bool childSelected = std::ranges::any_of(m_CellDataList, [](const CellItem& other) {
            return other.m_MenuType == Menu_Type::Child && other.m_IsSelect;
        });
        // In this style opening a parent keeps an already selected child, in whichever group it
        // is, and reports nothing. The parent is selected itself just when no child is.
        if (childSelected) {
            row.m_IsSpread = true;
            return;
        }
        Reset();
        row.m_IsSelect = true;
        report(group, 0);
    }
}

// Scrolls down just far enough to show an opened parent and the row below it. With 500 above it,
// heights 60 and 40, a view of 400 and content of 1000, the bottom edge is 600. At scroll offset
// 100 the view ends at 500, so it moves by 600 - 400 = 200 out of 600, giving position 1 - 0.33 =
// 0.67, where 1 is the top.
void TreeMenuView::ScrollIntoView(int index)
{
    SingleScrollView* const list = m_ListView.get();
    if (!list || !list->viewport() || !list->content())
        return;
    float begin = 0;
    for (int i = 0; i < index; ++i)
        begin += static_cast<float>(RowHeight(i));
    const float end = begin + static_cast<float>(RowHeight(index) + RowHeight(index + 1));
    const float view = list->viewport()->size().y;
    const float content = list->content()->size().y;
    // Stops when the rows already end above the view's lower edge. The first test also keeps the
    // divisor below above zero.
    if (view >= content || end <= view + list->content()->anchoredPosition().y)
        return;
    // Limiting the distance to begin keeps the parent's top edge in view when both rows are taller
    // than the view.
    list->SetVerticalNormalizedPosition(std::clamp(1 - std::min(end - view, begin) / (content - view), 0.0f, 1.0f));
}

void TreeMenuView::UnselectMenu()
{
    for (CellItem& row : m_CellDataList) {
        if (!row.m_IsSelect)
            continue;
        // Cleared before the callback, which may ask IsSelectMenu while it draws.
        row.m_IsSelect = false;
        SingleScrollView* const list = m_ListView.get();
        if (Engine::Node* cell = list ? list->GetCell(row.m_Index) : nullptr)
            NotifyRefreshCell(*PartOf(*cell, row), row.m_GroupID, row.m_ChildIndex);
    }
}

// Redraws the content of cells that exist at the moment, without a refill: heights, names and
// click handlers stay as they are.
void TreeMenuView::RefreshExistNodes()
{
    SingleScrollView* const list = m_ListView.get();
    if (!list)
        return;
    for (int index = 0; index < static_cast<int>(m_CellDataList.size()); ++index) {
        const CellItem& row = m_CellDataList[static_cast<std::size_t>(index)];
        if (Engine::Node* cell = list->GetCell(index))
            NotifyRefreshCell(*PartOf(*cell, row), row.m_GroupID, row.m_ChildIndex);
    }
}

void TreeMenuView::NotifyRefreshCell(Engine::Node& part, int groupId, int childIndex)
{
    if (m_RefreshUIParentCallBack)
        ERunner::Run(m_RefreshUIParentCallBack, part, groupId, childIndex);
}

void TreeMenuView::NotifySpreadSegmentChanged()
{
    if (onSpreadSegmentChanged)
        ERunner::Run(onSpreadSegmentChanged);
}

bool TreeMenuView::IsSelectMenu(int groupId, int childIndex) const
{
    const CellItem* const row = Find(groupId, childIndex);
    return row && row->m_IsSelect;
}

bool TreeMenuView::IsSpreadMenu(int groupId, int childIndex) const
{
    const CellItem* const row = Find(groupId, childIndex);
    return row && row->m_IsSpread;
}

bool TreeMenuView::IsShowChildName(int groupId, int childIndex) const
{
    const CellItem* const row = Find(groupId, childIndex);
    return row && row->m_IsShowChildName;
}

// The child index alone, without its group, or -1 when no child is selected.
int TreeMenuView::GetSelectChildIndex() const
{
    for (const CellItem& row : m_CellDataList) {
        if (row.m_MenuType == Menu_Type::Child && row.m_IsSelect)
            return row.m_ChildIndex;
    }
    return -1;
}

bool TreeMenuView::IsExitsChild(int groupId, int index) const
{
    if (index < 0 || index >= static_cast<int>(m_CellDataList.size()) || !Find(groupId, index))
        return false;
    return HasChildren(groupId);
}

// Fills the list with the vertical range of children under each spread parent, x as start and y as
// end, measured from the top. With parents of 50 and children of 40, an open group of two children
// followed by a folded group gives one segment, (50, 130). Earlier contents of the list are
// dropped.
void TreeMenuView::GetSpreadSegmentList(std::vector<Engine::Vec2>* results) const
{
    if (!results)
        return;
    results->clear();
    float offset = 0;
    bool open = false;
    float start = 0;
    for (int index = 0; index < static_cast<int>(m_CellDataList.size()); ++index) {
        const CellItem& row = m_CellDataList[static_cast<std::size_t>(index)];
        if (row.m_MenuType == Menu_Type::Parent) {
            // The next parent ends the open segment, so this must run before its own height is
            // added.
            if (open)
                results->emplace_back(start, offset);
            open = false;
            offset += static_cast<float>(RowHeight(index));
            if (row.m_IsSpread) {
                open = true;
                start = offset;
            }
        } else {
            offset += static_cast<float>(RowHeight(index));
        }
    }
    // The last group has no parent after it to end its segment.
    if (open)
        results->emplace_back(start, offset);
}

// Scrolls without changing the selection or opening the group; an unknown row is ignored.
void TreeMenuView::JumpToStart(int groupId, int childIndex)
{
    const CellItem* const row = Find(groupId, childIndex);
    if (SingleScrollView* list = m_ListView.get(); row && list)
        list->JumpToStart(row->m_Index);
}

void TreeMenuView::JumpToEnd(int groupId, int childIndex)
{
    const CellItem* const row = Find(groupId, childIndex);
    if (SingleScrollView* list = m_ListView.get(); row && list)
        list->JumpToEnd(row->m_Index);
}

} // namespace Brell
