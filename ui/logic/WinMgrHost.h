#pragma once
// What the layout engine needs of the window whose controls it lays out. The wx dialog implements
// it; tests implement it with plain rectangles.

#include <cstdint>
#include <span>

#include "ui/logic/LayoutEntry.h"

// Request code of the size request.
inline constexpr uint32_t WinMgrSizeRequest = 1;

// The size request record: which control is asked and the sizes it may fill in.
struct WinMgrNotify {
    const void* Source = nullptr; // always null
    int32_t ControlId = NoControl;
    uint32_t Code = WinMgrSizeRequest;
    LayoutSizes Sizes;
};

// One control's new place, for a batch of moves.
struct ControlMove {
    int32_t ControlId;
    LayoutRect Rect;
};

class WinMgrHost {
public:
    virtual ~WinMgrHost() = default;

    virtual bool ControlExists(int32_t controlId) const = 0;
    virtual bool ControlVisible(int32_t controlId) const = 0;
    virtual bool DialogVisible() const = 0;
    // The control's rectangle in the client coordinates of the dialog.
    virtual LayoutRect ControlRect(int32_t controlId) const = 0;
    // Asks the dialog, then the control; true when one of them filled the sizes it cares about.
    virtual bool RequestSizes(WinMgrNotify& request) = 0;
    // Moves every control of one batch and repaints the blank areas of the fillers.
    virtual void MoveControls(std::span<const ControlMove> moves,
                              std::span<const LayoutRect> blanks) = 0;
};
