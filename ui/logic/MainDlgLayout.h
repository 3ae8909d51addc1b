#pragma once
// The main dialog's layout map and the minimum control sizes it answers size requests with.

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/logic/CWinMgr.h"
#include "ui/logic/LayoutEntry.h"
#include "ui/logic/WinMgrHost.h"

// A fresh copy of the main dialog's map (each dialog lays out its own copy).
std::vector<LayoutEntry> MainDlgLayoutMap();

// Minimum sizes of the main dialog's controls, taken from the rectangles of the first layout.
// Until they are taken every answer gives zero minimum sizes.
class MainDlgMinSizes {
public:
    using RectOf = std::function<LayoutRect(int32_t controlId)>;

    void Take(const RectOf& rectOf);
    // From the rectangles the layout gave the controls.
    void Take(const CWinMgr& winMgr);
    // Fills the minimum size of the controls it knows; false for every other control.
    bool Answer(WinMgrNotify& request) const;

private:
    enum Kind {
        ButtonSizes,
        CheckBoxSizes,
        LabelSizes,
        FieldSizes,
        DriveListSizes,
        TestTypeListSizes,
        LogPaneSizes,
        KindCount
    };
    static int KindOf(int32_t controlId);

    LayoutSize MSizes[KindCount] = {};
};
