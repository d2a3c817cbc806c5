#pragma once

#include <cstddef>

// How the C library places large allocations, set once at the start of the process.
namespace LargeBlocks {

// glibc raises its mmap threshold to the size of any large block freed (up to 32 MB); after
// that, the texts and tables of a long file grow inside the heap, where each realloc copies them
// and the space they leave stays resident. A fixed threshold keeps every large block in a mapping
// of its own: it grows without a copy and goes back to the system when freed. Opening 20 MB of
// C peaked at 232–280 MB without it and at 217 MB with it.
void keepApart();

// A block about to be written from its start on: its memory comes in 2 MB pages instead of
// 4 KB ones where the system allows it. Each first touch of a page is a fault, and on a
// virtual machine a fault costs tens of microseconds: filling 40 MB took 170–240 ms in 4 KB
// pages and 12–60 ms in 2 MB ones. Only for blocks filled (nearly) whole, since a 2 MB page is
// resident as soon as any byte of it is touched.
void fillsWhole(void* block, std::size_t bytes);

// The same for the large blocks that are growing now inside a library (a text document taking
// in a long text, whose tables grow a page at a time): every mapping of the process's own
// memory of at least 2 MB, apart from thread stacks and allocator arenas, takes 2 MB pages from
// here on, and keeps them as it grows.
void growInLargePages();

} // namespace LargeBlocks
