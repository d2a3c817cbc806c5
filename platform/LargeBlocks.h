#pragma once

// How the C library places large allocations, set once at the start of the process.
namespace LargeBlocks {

// glibc raises its mmap threshold to the size of any large block freed (up to 32 MB); after
// that, the texts and tables of a long file grow inside the heap, where each realloc copies them
// and the space they leave stays resident. A fixed threshold keeps every large block in a mapping
// of its own: it grows without a copy and goes back to the system when freed. Opening 20 MB of
// C peaked at 232–280 MB without it and at 217 MB with it.
void keepApart();

} // namespace LargeBlocks
