#include "ui/logic/CWinMgr.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

int32_t& Extent(LayoutRect& r, bool vertical) {
    return vertical ? r.bottom : r.right;
}

int32_t Start(const LayoutRect& r, bool vertical) {
    return vertical ? r.top : r.left;
}

int32_t Along(const LayoutSize& s, bool vertical) {
    return vertical ? s.height : s.width;
}

} // namespace

CWinMgr::CWinMgr(LayoutEntry* map, WinMgrHost& host) : m_map(map), m_host(&host) {
    m_map[0].previous = -1;
    m_map[0].next = -1;
    if (m_map[0].IsGroup())
        LinkGroup(1);
}

// Links the entries of one group, starting at its first child; returns the index after the
// group's end.
int32_t CWinMgr::LinkGroup(int32_t first) {
    int32_t previous = -1;
    int32_t i = first;
    while (m_map[i].flags != 0 && m_map[i].Role() != GroupEnd) {
        m_map[i].previous = previous;
        m_map[i].next = -1;
        if (previous >= 0)
            m_map[previous].next = i;
        previous = i;
        i = m_map[i].IsGroup() ? LinkGroup(i + 1) : i + 1;
    }
    return m_map[i].Role() == GroupEnd ? i + 1 : i;
}

int32_t CWinMgr::FirstChild(int32_t group) const {
    const LayoutEntry& first = m_map[group + 1];
    return first.flags == 0 || first.Role() == GroupEnd ? -1 : group + 1;
}

bool CWinMgr::ControlOf(const LayoutEntry& e) const {
    return e.controlId != NoControl && e.controlId != SpacerControl &&
           m_host->ControlExists(e.controlId);
}

void CWinMgr::ReadControlRects() {
    for (LayoutEntry* e = m_map; e->flags != 0; ++e)
        if (ControlOf(*e))
            e->rect = m_host->ControlRect(e->controlId);
}

void CWinMgr::MoveControls() {
    std::vector<ControlMove> moves;
    std::vector<LayoutRect> blanks;
    for (const LayoutEntry* e = m_map; e->flags != 0; ++e) {
        if (e->controlId == NoControl) {
            blanks.push_back(e->rect);
        } else if (ControlOf(*e)) {
            moves.push_back({e->controlId, e->rect});
        }
    }
    m_host->MoveControls(moves, blanks);
}

LayoutSizes CWinMgr::GetLayoutSizes(int32_t index, int32_t parent) {
    const LayoutEntry& e = m_map[index];
    LayoutSizes s;
    s.desired = {e.rect.Width(), e.rect.Height()};
    s.maximum = {LayoutMaxExtent, LayoutMaxExtent};

    if (e.IsGroup()) {
        const bool vertical = e.Role() == VerticalGroup;
        // Along the stacking direction the children add up; across it the widest counts.
        int32_t minAlong = 0, minAcross = 0, maxAlong = 0, maxAcross = LayoutMaxExtent;
        int32_t desAlong = 0, desAcross = 0;
        for (int32_t c = FirstChild(index); c >= 0; c = m_map[c].next) {
            const LayoutSizes cs = GetLayoutSizes(c, index);
            minAlong += Along(cs.minimum, vertical);
            minAcross = std::max(minAcross, Along(cs.minimum, !vertical));
            maxAlong = std::min(maxAlong + Along(cs.maximum, vertical), LayoutMaxExtent);
            maxAcross = std::min(maxAcross, Along(cs.maximum, !vertical));
            desAlong += Along(cs.desired, vertical);
            desAcross = std::max(desAcross, Along(cs.desired, !vertical));
        }
        s.minimum = vertical ? LayoutSize{minAcross, minAlong} : LayoutSize{minAlong, minAcross};
        s.maximum = vertical ? LayoutSize{maxAcross, maxAlong} : LayoutSize{maxAlong, maxAcross};
        s.desired = vertical ? LayoutSize{desAcross, desAlong} : LayoutSize{desAlong, desAcross};
        const int32_t mx = e.MarginX(), my = e.MarginY();
        if (mx > 0)
            s.minimum.width += 2 * mx;
        if (my > 0)
            s.minimum.height += 2 * my;
        s.desired.width += 2 * std::abs(mx);
        s.desired.height += 2 * std::abs(my);
        return s;
    }

    const bool parentHorizontal = parent >= 0 && m_map[parent].Role() == HorizontalGroup;
    if (e.SizeKind() == FixedSize) {
        const int32_t n = e.value;
        int32_t& desired = parentHorizontal ? s.desired.width : s.desired.height;
        int32_t& minimum = parentHorizontal ? s.minimum.width : s.minimum.height;
        int32_t& maximum = parentHorizontal ? s.maximum.width : s.maximum.height;
        desired = maximum = std::abs(n);
        minimum = n >= 0 ? n : 0;
    } else if (e.SizeKind() == FitSize && e.value != 0) {
        s.desired = {e.value & 0xFFFF, static_cast<int32_t>(static_cast<uint32_t>(e.value) >> 16)};
    }

    if (ControlOf(e)) {
        const bool visible = m_host->ControlVisible(e.controlId);
        if (visible || !m_host->DialogVisible()) {
            if (parent >= 0)
                s.available = {m_map[parent].rect.Width(), m_map[parent].rect.Height()};
            WinMgrNotify request;
            request.controlId = e.controlId;
            request.sizes = s;
            if (m_host->RequestSizes(request))
                s = request.sizes;
        } else {
            s.desired = {}; // a hidden control takes no space
        }
    }

    s.desired.width = std::max(s.minimum.width, std::min(s.desired.width, s.maximum.width));
    s.desired.height = std::max(s.minimum.height, std::min(s.desired.height, s.maximum.height));
    return s;
}

void CWinMgr::LayoutGroup(int32_t group) {
    LayoutEntry& g = m_map[group];
    const bool vertical = g.Role() == VerticalGroup;
    LayoutRect r = g.rect;
    const int32_t dx = std::min<int32_t>(std::abs(g.MarginX()), r.Width() / 2);
    const int32_t dy = std::min<int32_t>(std::abs(g.MarginY()), r.Height() / 2);
    r = {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
    int32_t room = vertical ? r.Height() : r.Width();

    int32_t lastRest = -1;
    for (int32_t c = FirstChild(group); c >= 0; c = m_map[c].next) {
        LayoutEntry& child = m_map[c];
        const LayoutSizes cs = GetLayoutSizes(c, group);
        const int32_t size = std::clamp(Along(cs.minimum, vertical), 0, std::max(room, 0));
        Extent(child.rect, vertical) = Start(child.rect, vertical) + size;
        room -= size;
        if (child.SizeKind() == RestSize)
            lastRest = c;
    }
    for (int32_t c = FirstChild(group); c >= 0; c = m_map[c].next)
        if (m_map[c].SizeKind() != RestSize)
            GrowEntry(c, group, room);
    if (lastRest >= 0)
        GrowEntry(lastRest, group, room);

    StackChildren(group, r);
    for (int32_t c = FirstChild(group); c >= 0; c = m_map[c].next)
        if (m_map[c].IsGroup())
            LayoutGroup(c);
}

void CWinMgr::GrowEntry(int32_t child, int32_t group, int32_t& room) {
    LayoutEntry& e = m_map[child];
    const bool vertical = m_map[group].Role() == VerticalGroup;
    const int32_t current = vertical ? e.rect.Height() : e.rect.Width();
    const int32_t target = e.SizeKind() == RestSize
                               ? current + room
                               : Along(GetLayoutSizes(child, group).desired, vertical);
    const int32_t growth = std::clamp(target - current, 0, std::max(room, 0));
    Extent(e.rect, vertical) = Start(e.rect, vertical) + current + growth;
    room -= growth;
}

void CWinMgr::StackChildren(int32_t group, const LayoutRect& r) {
    const bool vertical = m_map[group].Role() == VerticalGroup;
    int32_t position = vertical ? r.top : r.left;
    for (int32_t c = FirstChild(group); c >= 0; c = m_map[c].next) {
        LayoutEntry& e = m_map[c];
        if (vertical) {
            const int32_t height = e.rect.Height();
            e.rect = {r.left, position, r.right, position + height};
            position += height;
        } else {
            const int32_t width = e.rect.Width();
            e.rect = {position, r.top, position + width, r.bottom};
            position += width;
        }
    }
}

void CWinMgr::TakeFitSizes() {
    for (LayoutEntry* e = m_map; e->flags != 0; ++e)
        if (!e->IsGroup() && e->SizeKind() == FitSize)
            e->value = PackPair(e->rect.Width(), e->rect.Height());
}

void CWinMgr::Layout(const LayoutRect& client) {
    m_map[0].rect = client;
    LayoutGroup(0);
    MoveControls();
}

const LayoutEntry* CWinMgr::FindControl(int32_t controlId) const {
    for (const LayoutEntry* e = m_map; e->flags != 0; ++e)
        if (e->controlId == controlId)
            return e;
    return nullptr;
}
