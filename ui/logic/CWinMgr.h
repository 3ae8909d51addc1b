#pragma once
// Lays out a dialog's layout map: computes every entry's rectangle from the client size, the
// entries' size kinds and the sizes the controls ask for, and moves the controls there.

#include <cstdint>

#include "ui/logic/LayoutEntry.h"
#include "ui/logic/WinMgrHost.h"

class CWinMgr {
public:
    // The map starts with its root group and ends with an entry whose flags are 0; its links are
    // set up here. The map and the host must outlive this object.
    CWinMgr(LayoutEntry* map, WinMgrHost& host);
    virtual ~CWinMgr() = default;
    CWinMgr(const CWinMgr&) = delete;
    CWinMgr& operator=(const CWinMgr&) = delete;

    // Every entry with an existing control takes that control's current rectangle.
    virtual void ReadControlRects();
    // One batch: every existing control to its entry's rectangle; fillers are repainted blank.
    virtual void MoveControls();
    // Sizes of the entry at `index` inside the group at `parent` (-1 for the root).
    virtual LayoutSizes GetLayoutSizes(int32_t index, int32_t parent);
    // Sizes and places the children of a group inside its rectangle, then lays out child groups.
    virtual void LayoutGroup(int32_t group);
    // Lets one child of `group` grow toward its desired size out of `room`.
    virtual void GrowEntry(int32_t child, int32_t group, int32_t& room);
    // Places the children of `group` one after the other inside r.
    virtual void StackChildren(int32_t group, const LayoutRect& r);

    // Every FitSize leaf keeps its current size as its template size.
    void TakeFitSizes();
    // The root takes the client rectangle, the map is laid out and the controls are moved.
    void Layout(const LayoutRect& client);
    // Sizes of the whole map (the root group).
    LayoutSizes RootSizes() { return GetLayoutSizes(0, -1); }

    // The entry of a control, or null when the map holds none.
    const LayoutEntry* FindControl(int32_t controlId) const;
    const LayoutEntry& Entry(int32_t index) const { return MMap[index]; }

private:
    int32_t LinkGroup(int32_t first);
    int32_t FirstChild(int32_t group) const;
    bool ControlOf(const LayoutEntry& e) const;

    LayoutEntry* MMap;
    WinMgrHost* MHost;
};
