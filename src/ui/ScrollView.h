#pragma once

#include "base/Event.h"
#include "base/Handle.h"
#include "engine/canvas/ScrollRect.h"
#include "foundation/pools/ObjectCache.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

struct RectOffset {
    static void Describe(Engine::Fields<RectOffset>& fields);

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// A grid list in which only the cells in view exist: left to right, top to bottom, as many columns as fit. Cells are
// copies of one template, recycled through a cache and made at most a few a frame, and filled by `onCellUpdate`.
class ScrollView : public Engine::ScrollRect {
public:
    using CellUpdateDelegate = std::function<void(Engine::Node& cell, int index)>;

    static void Describe(Engine::Fields<ScrollView>& fields);

    void Refresh(int count, bool resetPosition) { OnRefreshAll(std::max(count, 0), resetPosition); }
    void Refill() { OnRefreshAll(m_CellCount, false); }
    void RefillCell(int index);
    Engine::Node* GetCell(int index) const;
    const std::vector<Base::Handle<Engine::Node>>& GetAllCell() const { return m_AllCells; }

    void JumpToStart(int index);
    void JumpToEnd(int index);
    void GetCellStartNormalizedPosition(int index, float& x, float& y) const;
    void GetCellEndNormalizedPosition(int index, float& x, float& y) const;
    // At once: the duration is not used.
    void ScrollTo(float h, float v, float duration, const std::function<void()>& onCompleted = {});
    virtual void ScrollCell(int cellCount, float duration, const std::function<void()>& onCompleted = {});
    void RefreshShowRange() { RefreshShowCell(false); }
    void ClampVerticalScrolling();
    void ClampHorizontalScrolling();

    virtual bool IsScrollHorizontalAtEndCell() const;
    virtual bool IsScrollHorizontalAtStartCell() const;
    virtual bool IsScrollVerticalAtEndCell() const;
    virtual bool IsScrollVerticalAtStartCell() const;

    const RectOffset& padding() const { return m_Padding; }
    void SetPadding(RectOffset padding) { m_Padding = padding; }
    void SetSpacing(Engine::Vec2 spacing) { m_Spacing = spacing; }
    Base::Event<bool>& onDragStateChanged() { return m_DragStateEvent; }
    Engine::Node* cellTemplate() const { return m_CellTemplate.get(); }
    // Refused once the view is awake.
    void SetCellTemplate(Engine::Node* cell);
    int totalCount() const { return m_CellCount; }
    int cellWidth() const { return m_CellWidth; }
    int cellHeight() const { return m_CellHeight; }
    void SetCellSize(int width, int height);
    int defaultCellHeight() const { return m_CellHeight; }
    int maxCreateCountPerFrame() const { return m_MaxCreateCountPerFrame; }
    void SetMaxCreateCountPerFrame(int count) { m_MaxCreateCountPerFrame = count; }
    bool isDragging() const { return m_IsDragging; }
    int maxWidth() const { return m_MaxWidth; }
    bool scrollEnable() const { return m_DragEnable; }
    void SetScrollEnable(bool enable) { m_DragEnable = enable; }
    int showStartIndex() const { return std::max(m_ShowStartIndex, 0); }
    int showEndIndex() const { return std::min(m_ShowEndIndex, m_CellCount - 1); }
    int colCount() const { return m_ColCount; }
    int rowCount() const { return m_RowCount; }
    // How many cells exist, in view or waiting in the cache.
    int createdCount() const { return m_CreatedCount; }
    void SetNotDataObject(Engine::Node* node) { m_NotDataObject = node; }

    CellUpdateDelegate onCellUpdate;

    void OnBeginDrag(Engine::PointerEvent& event) override;
    void OnDrag(Engine::PointerEvent& event) override;
    void OnEndDrag(Engine::PointerEvent& event) override;

protected:
    virtual void OnRefreshAll(int count, bool resetPosition);
    virtual void OnRefillCell(int /*index*/) {}
    virtual void OnRefreshSize();
    virtual Engine::Vec2 OnGetPos(int row, int col);
    virtual bool OnGetWidthHeight(int /*row*/, int /*col*/, Engine::Vec2& /*size*/) { return false; }
    virtual int OnGetPosIndex(Engine::Vec2 pos, bool isBegin);
    virtual bool OnCreateCell(int row, int col);

    void OnAwake() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    Engine::Vec2 ContentSize() const;
    Engine::Vec2 ViewportSize() const;
    Engine::Vec2 NormalizedPosition() const { return normalizedPosition(); }

    RectOffset m_Padding;
    Engine::Vec2 m_Spacing{0};
    int m_MaxWidth = 0;
    int m_CellWidth = 50;
    int m_CellHeight = 50;
    bool m_DisableDragIfFits = false;
    int m_CellCount = 0;
    int m_ColCount = 0;
    int m_RowCount = 0;
    std::vector<Base::Handle<Engine::Node>> m_AllCells;

private:
    // Where a cell of the grid lies in the content, and its size.
    struct CellPlace {
        Engine::Vec2 center;
        Engine::Vec2 size;
    };

    // Nothing before the grid has columns.
    std::optional<CellPlace> PlaceOfCell(int index) const;
    void CellEdgeNormalizedPosition(int index, bool trailing, float& x, float& y) const;

    void RefreshShowCell(bool force);
    void UpdateCreateNew();
    bool CreateCell(int index, int row, int col);
    void ReleaseCell(Engine::Node* cell);
    void EnsureCache();
    void OnScrolled(Engine::Vec2) { RefreshShowCell(false); }

    Base::Handle<Engine::Node> m_CellTemplate;
    int m_MaxCreateCountPerFrame = 1;
    bool m_IsResizeCell = false;
    Base::Handle<Engine::Node> m_NotDataObject;
    std::unique_ptr<ObjectCache> m_CellCache;
    int m_ShowStartIndex = -1;
    int m_ShowEndIndex = -1;
    bool m_NeedCreateNew = false;
    bool m_IsDragging = false;
    bool m_DragEnable = true;
    bool m_Woken = false;
    int m_CreatedCount = 0;
    Base::Event<bool> m_DragStateEvent;
};

// Connects a data source to a view. Derived classes that hold data clear it in their own destructor.
class ScrollViewDataAdapter {
public:
    explicit ScrollViewDataAdapter(DruneEngine::IKernel* kernel) : m_Kernel(kernel) {}
    virtual ~ScrollViewDataAdapter() = default;

    virtual void ClearAllDatas() {}
    virtual int GetDataCount() { return 0; }

protected:
    DruneEngine::IKernel* m_Kernel;
};

class ScrollViewOperator {
public:
    explicit ScrollViewOperator(DruneEngine::IKernel* kernel) : m_Kernel(kernel) {}
    // Unbinds, so the view keeps no callback into a freed operator. It runs only this class's `OnUnBind`: a derived
    // class whose own must run unbinds in its destructor.
    virtual ~ScrollViewOperator();

    ScrollView* scrollView() const { return m_ScrollView.get(); }
    bool Bind(ScrollView* view, ScrollViewDataAdapter* adapter);
    // Without a view there is nothing to give back.
    void UnBind();
    virtual void RefreshItems();
    virtual void Refill();

protected:
    virtual bool OnBind() { return true; }
    virtual void OnUnBind() {}
    virtual void OnPopulate(ScrollViewDataAdapter* /*adapter*/) {}
    virtual void OnRefresh(Engine::Node& /*cell*/, ScrollViewDataAdapter* /*adapter*/, int /*index*/) {}

    DruneEngine::IKernel* m_Kernel;
    Base::Handle<ScrollView> m_ScrollView;
    ScrollViewDataAdapter* m_DataAdapter = nullptr;
    bool m_IsBinded = false;
    ScrollView::CellUpdateDelegate m_ReservedUpdateDelegate;
};

} // namespace Brell
