#pragma once
// The layout map of a resizable dialog: a flat array describing a tree of vertical and
// horizontal groups whose leaves are the dialog's controls and blank spacers.

#include <cstdint>

struct LayoutRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const LayoutSize&) const = default;
};

// Size information of one entry; a control asked through the size request may change any of them.
struct LayoutSizes {
    LayoutSize Available;
    LayoutSize Desired;
    LayoutSize Minimum;
    LayoutSize Maximum;
};

// The largest size a layout entry may have.
inline constexpr int32_t LayoutMaxExtent = 32767;

// Low 4 bits of the flags: how an entry is sized along its parent's stacking direction.
inline constexpr uint16_t FixedSize = 0x01; // value pixels; -n: n pixels that may shrink to 0
inline constexpr uint16_t RestSize = 0x03;  // all space left in the parent (the last one counts)
inline constexpr uint16_t FitSize = 0x04;   // the size the control had in the dialog template
inline constexpr uint16_t SizeKindMask = 0x0F;

// Next 4 bits: the entry's role in the tree.
inline constexpr uint16_t Leaf = 0x00;
inline constexpr uint16_t VerticalGroup = 0x10;
inline constexpr uint16_t HorizontalGroup = 0x20;
inline constexpr uint16_t GroupEnd = 0xF0;
inline constexpr uint16_t GroupRoleMask = 0xF0;

// Control ids with a special meaning.
inline constexpr int32_t NoControl = 0;      // a group or a blank filler
inline constexpr int32_t SpacerControl = -1; // a blank spacer

struct LayoutEntry {
    int32_t Next = -1;     // index of the next entry in the same group, -1 for none
    int32_t Previous = -1; // index of the previous entry in the same group, -1 for none
    LayoutRect Rect;       // place in the dialog's client area, computed by the layout
    uint16_t Flags = 0;    // 0 ends the map
    int32_t ControlId = NoControl;
    // FixedSize: the size; FitSize leaf: template width (low 16 bits) and height (high 16 bits);
    // group: horizontal margin (signed, low 16 bits) and vertical margin (signed, high 16 bits).
    int32_t Value = 0;

    uint16_t SizeKind() const { return Flags & SizeKindMask; }
    uint16_t Role() const { return Flags & GroupRoleMask; }
    bool IsGroup() const { return Role() == VerticalGroup || Role() == HorizontalGroup; }
    int16_t MarginX() const { return static_cast<int16_t>(Value & 0xFFFF); }
    int16_t MarginY() const { return static_cast<int16_t>((Value >> 16) & 0xFFFF); }
};

// Builders for map tables.
constexpr int32_t PackPair(int32_t low, int32_t high) {
    return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

constexpr LayoutEntry LayoutGroupEntry(uint16_t role, uint16_t kind, int16_t marginX = 0,
                                       int16_t marginY = 0) {
    LayoutEntry e;
    e.Flags = static_cast<uint16_t>(role | kind);
    e.Value = PackPair(marginX, marginY);
    return e;
}

constexpr LayoutEntry BeginVGroup(uint16_t kind, int16_t marginX = 0, int16_t marginY = 0) {
    return LayoutGroupEntry(VerticalGroup, kind, marginX, marginY);
}

constexpr LayoutEntry BeginHGroup(uint16_t kind, int16_t marginX = 0, int16_t marginY = 0) {
    return LayoutGroupEntry(HorizontalGroup, kind, marginX, marginY);
}

constexpr LayoutEntry EndGroup() {
    LayoutEntry e;
    e.Flags = GroupEnd;
    return e;
}

constexpr LayoutEntry LayoutLeaf(uint16_t kind, int32_t controlId, int32_t value = 0) {
    LayoutEntry e;
    e.Flags = kind;
    e.ControlId = controlId;
    e.Value = value;
    return e;
}

constexpr LayoutEntry FitControl(int32_t controlId) {
    return LayoutLeaf(FitSize, controlId);
}
constexpr LayoutEntry RestControl(int32_t controlId) {
    return LayoutLeaf(RestSize, controlId);
}
constexpr LayoutEntry FixedControl(int32_t size, int32_t controlId) {
    return LayoutLeaf(FixedSize, controlId, size);
}
constexpr LayoutEntry Spacer(int32_t size) {
    return LayoutLeaf(FixedSize, SpacerControl, size);
}
constexpr LayoutEntry RestFiller() {
    return LayoutLeaf(RestSize, NoControl);
}

constexpr LayoutEntry EndLayoutMap() {
    return LayoutEntry{};
}
