#pragma once

#include <cstdint>
#include <string>

// Geometry of the device map strip: one 6-pixel bar per 7 pixels of width, separated by a
// background column, with a background row above and below.
namespace MapGeometry {

inline constexpr int ColumnPitch = 7;
inline constexpr int BarWidth = 6;

// (W - 1) / 7; 0 for a control narrower than 8 pixels.
uint32_t Columns(int clientWidth);
// (clusters * column) / columns; the map holds at most 2^24 clusters, so the product fits.
uint64_t FirstCluster(uint64_t clusters, uint32_t column, uint32_t columns);
// Clusters shown per column: clusters / columns.
uint64_t ClustersPerColumn(uint64_t clusters, uint32_t columns);
// Column carrying the marker for curCluster, or -1 when there is none (-1, or beyond the strip).
int64_t MarkerColumn(int64_t curCluster, uint64_t clusters, uint32_t columns);
// "Block size: %uB|KB|MB": the device bytes one column stands for; empty without columns.
std::string BlockSizeText(uint64_t lbnCount, uint32_t lbnSize, uint32_t columns);

} // namespace MapGeometry
