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
// The first cluster of row `row` of `rows` of a column whose stretch starts at `first` and holds
// perColumn clusters: a sampled map shows each row of a bar as a cell of its own.
uint64_t CellFirstCluster(uint64_t first, uint64_t perColumn, uint32_t row, uint32_t rows);
// "Block size: %uB|KB|MB", or "%u.%uGB" from a GiB on, where four digits of MB do not fit the
// label: the device bytes one column stands for; empty without columns.
std::string BlockSizeText(uint64_t lbnCount, uint32_t lbnSize, uint32_t columns);

} // namespace MapGeometry
