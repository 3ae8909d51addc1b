/*
 * Lays out a window from a flat map of entries in which groups stack their children vertically or
 * horizontally and a GroupEnd entry closes each group. The constructor links siblings through
 * Previous and Next so that later passes walk a group's children without scanning nested groups.
 * Layout gives the root the client rectangle, and LayoutGroup then works from the top down:
 * GetLayoutSizes sums the children's minimum, maximum and desired sizes from the bottom up,
 * GrowEntry hands out the spare room, and StackChildren places each child. Every entry's Rect is
 * both an input (its current size) and the output, and the host is asked about controls and moves
 * them in one batch at the end.
 */
#include "ui/logic/CWinMgr.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Gives the far edge along the stacking direction by reference, so that a size can be set by
// moving only that edge.
int32_t& Extent(LayoutRect& r, bool vertical) {
    return vertical ? r.Bottom : r.Right;
}

int32_t Start(const LayoutRect& r, bool vertical) {
    return vertical ? r.Top : r.Left;
}

int32_t Along(const LayoutSize& s, bool vertical) {
    return vertical ? s.Height : s.Width;
}

} // namespace

CWinMgr::CWinMgr(LayoutEntry* map, WinMgrHost& host) : MMap(map), MHost(&host) {
    // The root has no siblings, so the walk over its children ends at the terminator entry.
    MMap[0].Previous = -1;
    MMap[0].Next = -1;
    if (MMap[0].IsGroup())
        LinkGroup(1);
}

// Links the entries of one group, starting at its first child; returns the index after the
// group's end.
int32_t CWinMgr::LinkGroup(int32_t first) {
    int32_t previous = -1;
    int32_t i = first;
    // A nested group is linked by the recursive call, which returns the index past its GroupEnd,
    // so only this group's direct children are chained here.
    while (MMap[i].Flags != 0 && MMap[i].Role() != GroupEnd) {
        MMap[i].Previous = previous;
        MMap[i].Next = -1;
        if (previous >= 0)
            MMap[previous].Next = i;
        previous = i;
        i = MMap[i].IsGroup() ? LinkGroup(i + 1) : i + 1;
    }
    // The GroupEnd entry is skipped; at the terminator its own index is returned, so an unclosed
    // group ends the walk there.
    return MMap[i].Role() == GroupEnd ? i + 1 : i;
}

int32_t CWinMgr::FirstChild(int32_t group) const {
    const LayoutEntry& first = MMap[group + 1];
    // The entry right after a group is its first child unless it closes the group at once or ends
    // the map, so an empty group gives -1.
    return first.Flags == 0 || first.Role() == GroupEnd ? -1 : group + 1;
}

bool CWinMgr::ControlOf(const LayoutEntry& e) const {
    // Entries without a window (NoControl, SpacerControl) or whose control the host lacks are left
    // to the layout alone.
    return e.ControlId != NoControl && e.ControlId != SpacerControl &&
           MHost->ControlExists(e.ControlId);
}

void CWinMgr::ReadControlRects() {
    for (LayoutEntry* e = MMap; e->Flags != 0; ++e)
        if (ControlOf(*e))
            e->Rect = MHost->ControlRect(e->ControlId);
}

void CWinMgr::MoveControls() {
    std::vector<ControlMove> moves;
    std::vector<LayoutRect> blanks;
    for (const LayoutEntry* e = MMap; e->Flags != 0; ++e) {
        // NoControl entries leave their area to be repainted blank, while spacers are neither
        // moved nor blanked.
        if (e->ControlId == NoControl) {
            blanks.push_back(e->Rect);
        } else if (ControlOf(*e)) {
            moves.push_back({e->ControlId, e->Rect});
        }
    }
    MHost->MoveControls(moves, blanks);
}

LayoutSizes CWinMgr::GetLayoutSizes(int32_t index, int32_t parent) {
    const LayoutEntry& e = MMap[index];
    LayoutSizes s;
    // The current rectangle is the starting desire, which matters for leaves whose Value is 0 and
    // for controls that the host does not answer.
    s.Desired = {e.Rect.Width(), e.Rect.Height()};
    s.Maximum = {LayoutMaxExtent, LayoutMaxExtent};

    if (e.IsGroup()) {
        const bool vertical = e.Role() == VerticalGroup;
        // Along the stacking direction the children add up; across it the widest counts.
        int32_t minAlong = 0, minAcross = 0, maxAlong = 0, maxAcross = LayoutMaxExtent;
        int32_t desAlong = 0, desAcross = 0;
        for (int32_t c = FirstChild(index); c >= 0; c = MMap[c].Next) {
            const LayoutSizes cs = GetLayoutSizes(c, index);
            minAlong += Along(cs.Minimum, vertical);
            minAcross = std::max(minAcross, Along(cs.Minimum, !vertical));
            maxAlong = std::min(maxAlong + Along(cs.Maximum, vertical), LayoutMaxExtent);
            maxAcross = std::min(maxAcross, Along(cs.Maximum, !vertical));
            desAlong += Along(cs.Desired, vertical);
            desAcross = std::max(desAcross, Along(cs.Desired, !vertical));
        }
        // In a vertical group the across value is the width, so the pair is swapped back into
        // width and height.
        s.Minimum = vertical ? LayoutSize{minAcross, minAlong} : LayoutSize{minAlong, minAcross};
        s.Maximum = vertical ? LayoutSize{maxAcross, maxAlong} : LayoutSize{maxAlong, maxAcross};
        s.Desired = vertical ? LayoutSize{desAcross, desAlong} : LayoutSize{desAlong, desAcross};
        const int32_t mx = e.MarginX(), my = e.MarginY();
        // Only a positive margin raises the minimum, but a margin of either sign adds to the
        // desired size: mx=-4 adds 8 to the desired width and nothing to the minimum width.
        if (mx > 0)
            s.Minimum.Width += 2 * mx;
        if (my > 0)
            s.Minimum.Height += 2 * my;
        s.Desired.Width += 2 * std::abs(mx);
        s.Desired.Height += 2 * std::abs(my);
        return s;
    }

    const bool parentHorizontal = parent >= 0 && MMap[parent].Role() == HorizontalGroup;
    // A fixed size applies along the parent's stacking direction, and it counts as height under
    // the root. A negative value may shrink to 0: Value=-20 gives desired 20, maximum 20 and
    // minimum 0.
    if (e.SizeKind() == FixedSize) {
        const int32_t n = e.Value;
        int32_t& desired = parentHorizontal ? s.Desired.Width : s.Desired.Height;
        int32_t& minimum = parentHorizontal ? s.Minimum.Width : s.Minimum.Height;
        int32_t& maximum = parentHorizontal ? s.Maximum.Width : s.Maximum.Height;
        desired = maximum = std::abs(n);
        minimum = n >= 0 ? n : 0;
    } else if (e.SizeKind() == FitSize && e.Value != 0) {
        // A packed template size holds the width in the low 16 bits and the height in the high 16;
        // the unsigned shift keeps a large height from sign-filling.
        s.Desired = {e.Value & 0xFFFF, static_cast<int32_t>(static_cast<uint32_t>(e.Value) >> 16)};
    }

    if (ControlOf(e)) {
        const bool visible = MHost->ControlVisible(e.ControlId);
        // Until the dialog is shown, a control that is still hidden is sized like a visible one.
        if (visible || !MHost->DialogVisible()) {
            if (parent >= 0)
                s.Available = {MMap[parent].Rect.Width(), MMap[parent].Rect.Height()};
            WinMgrNotify request;
            request.ControlId = e.ControlId;
            request.Sizes = s;
            if (MHost->RequestSizes(request))
                s = request.Sizes;
        } else {
            s.Desired = {}; // a hidden control takes no space
        }
    }

    // The maximum is applied first and the minimum last, so the minimum wins when the two cross.
    s.Desired.Width = std::max(s.Minimum.Width, std::min(s.Desired.Width, s.Maximum.Width));
    s.Desired.Height = std::max(s.Minimum.Height, std::min(s.Desired.Height, s.Maximum.Height));
    return s;
}

void CWinMgr::LayoutGroup(int32_t group) {
    LayoutEntry& g = MMap[group];
    const bool vertical = g.Role() == VerticalGroup;
    LayoutRect r = g.Rect;
    // A margin is capped at half the size so that the inner rectangle never turns inside out:
    // width 10 with margin 8 gives dx=5.
    const int32_t dx = std::min<int32_t>(std::abs(g.MarginX()), r.Width() / 2);
    const int32_t dy = std::min<int32_t>(std::abs(g.MarginY()), r.Height() / 2);
    r = {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
    int32_t room = vertical ? r.Height() : r.Width();

    int32_t lastRest = -1;
    for (int32_t c = FirstChild(group); c >= 0; c = MMap[c].Next) {
        LayoutEntry& child = MMap[c];
        const LayoutSizes cs = GetLayoutSizes(c, group);
        // First pass: each child gets its minimum for as long as room lasts, so later children may
        // get less than their minimum.
        const int32_t size = std::clamp(Along(cs.Minimum, vertical), 0, std::max(room, 0));
        Extent(child.Rect, vertical) = Start(child.Rect, vertical) + size;
        room -= size;
        if (child.SizeKind() == RestSize)
            lastRest = c;
    }
    // Second pass, in map order: entries that are not RestSize grow toward their desired size,
    // first come first served.
    for (int32_t c = FirstChild(group); c >= 0; c = MMap[c].Next)
        if (MMap[c].SizeKind() != RestSize)
            GrowEntry(c, group, room);
    // Only the last RestSize child takes what is left; earlier RestSize children keep their
    // minimum.
    if (lastRest >= 0)
        GrowEntry(lastRest, group, room);

    StackChildren(group, r);
    // Child groups are laid out only after StackChildren has fixed their own rectangles.
    for (int32_t c = FirstChild(group); c >= 0; c = MMap[c].Next)
        if (MMap[c].IsGroup())
            LayoutGroup(c);
}

void CWinMgr::GrowEntry(int32_t child, int32_t group, int32_t& room) {
    LayoutEntry& e = MMap[child];
    const bool vertical = MMap[group].Role() == VerticalGroup;
    const int32_t current = vertical ? e.Rect.Height() : e.Rect.Width();
    // A RestSize entry aims at all of the room. For the others, current 20, desired 50 and room 15
    // give a growth of 15 and leave room 0, and an entry already above its desired size does not
    // shrink.
    const int32_t target = e.SizeKind() == RestSize
                               ? current + room
                               : Along(GetLayoutSizes(child, group).Desired, vertical);
    const int32_t growth = std::clamp(target - current, 0, std::max(room, 0));
    Extent(e.Rect, vertical) = Start(e.Rect, vertical) + current + growth;
    room -= growth;
}

void CWinMgr::StackChildren(int32_t group, const LayoutRect& r) {
    const bool vertical = MMap[group].Role() == VerticalGroup;
    int32_t position = vertical ? r.Top : r.Left;
    for (int32_t c = FirstChild(group); c >= 0; c = MMap[c].Next) {
        LayoutEntry& e = MMap[c];
        if (vertical) {
            const int32_t height = e.Rect.Height();
            // Each child spans the whole inner rectangle across and keeps the along size that the
            // passes before gave it.
            e.Rect = {r.Left, position, r.Right, position + height};
            position += height;
        } else {
            const int32_t width = e.Rect.Width();
            e.Rect = {position, r.Top, position + width, r.Bottom};
            position += width;
        }
    }
}

void CWinMgr::TakeFitSizes() {
    for (LayoutEntry* e = MMap; e->Flags != 0; ++e)
        if (!e->IsGroup() && e->SizeKind() == FitSize)
            e->Value = PackPair(e->Rect.Width(), e->Rect.Height());
}

void CWinMgr::Layout(const LayoutRect& client) {
    // The root's rectangle is set first because LayoutGroup lays out inside the group's own
    // rectangle.
    MMap[0].Rect = client;
    LayoutGroup(0);
    MoveControls();
}

const LayoutEntry* CWinMgr::FindControl(int32_t controlId) const {
    for (const LayoutEntry* e = MMap; e->Flags != 0; ++e)
        if (e->ControlId == controlId)
            return e;
    return nullptr;
}
