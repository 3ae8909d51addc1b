#pragma once

#include <cstdint>

class CompareRuns;

// Compares a block read back with its expected words, which it writes into expected (a buffer
// of count * lbnSize bytes) when the block differs from them and does not wholly continue the
// open run of runs. Marks the block's cluster Good, then for every LBN that differs marks the
// block CompareError, so the counter of comparison errors counts differing LBNs, and hands the
// LBN with its first differing word to runs, which reports it.
void CompareBlock(void* expected, const void* read, uint32_t count, uint64_t lbn, uint32_t lbnSize,
                  CompareRuns& runs);
