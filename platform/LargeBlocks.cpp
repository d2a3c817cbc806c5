#include "platform/LargeBlocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void LargeBlocks::keepApart() {
#if defined(M_MMAP_THRESHOLD)
    // Setting the threshold also turns off its adjustment; 256 KiB leaves the small and middling
    // blocks of everyday work in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}
