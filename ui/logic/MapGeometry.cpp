/*
 * Turns the map control's width and the device's cluster count into bar columns, the clusters each
 * column and each row cell starts at, the column carrying the marker and the block-size label.
 * Each column starts at the floor of its share of the clusters.
 */
#include "ui/logic/MapGeometry.h"

namespace MapGeometry {

uint32_t Columns(int clientWidth) {
    // Example: a width of 71 gives (71 - 1) / 7 = 10 columns.
    return clientWidth > 1 ? static_cast<uint32_t>((clientWidth - 1) / ColumnPitch) : 0;
}

uint64_t FirstCluster(uint64_t clusters, uint32_t column, uint32_t columns) {
    return clusters * column / columns;
}

uint64_t ClustersPerColumn(uint64_t clusters, uint32_t columns) {
    return columns == 0 ? 0 : clusters / columns;
}

int64_t MarkerColumn(int64_t curCluster, uint64_t clusters, uint32_t columns) {
    if (curCluster < 0 || clusters == 0)
        return -1;
    // A cluster at or past the end gives a column of at least columns, and so -1. Example: cluster
    // 500 of 1000 with 10 columns lands in column 5.
    const uint64_t column = static_cast<uint64_t>(curCluster) * columns / clusters;
    return column < columns ? static_cast<int64_t>(column) : -1;
}

uint64_t CellFirstCluster(uint64_t first, uint64_t perColumn, uint32_t row, uint32_t rows) {
    return first + perColumn * row / rows;
}

std::string BlockSizeText(uint64_t lbnCount, uint32_t lbnSize, uint32_t columns) {
    if (columns == 0)
        return {};
    // The bytes one column stands for, truncated.
    const uint64_t bytes = lbnCount * lbnSize / columns;
    if (bytes < 1024)
        return "Block size: " + std::to_string(bytes) + "B";
    if (bytes < 1048576)
        return "Block size: " + std::to_string(bytes / 1024) + "KB";
    if (bytes < 1073741824)
        return "Block size: " + std::to_string(bytes / 1048576) + "MB";
    // Counted in tenths of a GiB: 1610612736 bytes give 15 tenths, shown as "1.5GB".
    const uint64_t tenths = bytes / (1073741824 / 10);
    return "Block size: " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "GB";
}

} // namespace MapGeometry
