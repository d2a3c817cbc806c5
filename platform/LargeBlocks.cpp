#include "platform/LargeBlocks.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

void LargeBlocks::keepApart() {
#if defined(M_MMAP_THRESHOLD)
    // Setting the threshold also turns off its adjustment; 256 KiB leaves the small and middling
    // blocks of everyday work in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

void LargeBlocks::fillsWhole(void* block, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    // Only the 2 MB pages that lie wholly inside the block; the system ignores the advice when
    // transparent huge pages are off.
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

void LargeBlocks::growInLargePages() {
#if defined(MADV_HUGEPAGE) && defined(__linux__)
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    constexpr unsigned long largePage = 2ul << 20;
    char line[512];
    unsigned long previousEnd = 0;
    bool previousInaccessible = false;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0, offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        char access[5] = {};
        int name = 0;
        if (std::sscanf(line, "%lx-%lx %4s %lx %x:%x %lu %n", &start, &end, access, &offset, &major, &minor,
                        &inode, &name) < 7)
            continue;
        // A stack or an arena begins right after an inaccessible guard or reserve; a 2 MB page
        // there would be resident for the sake of a few bytes.
        const bool guarded = previousInaccessible && previousEnd == start;
        const bool anonymous = inode == 0 && (line[name] == '\n' || line[name] == '\0');
        if (anonymous && !guarded && std::strcmp(access, "rw-p") == 0 && end - start >= largePage)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        previousInaccessible = std::strncmp(access, "---", 3) == 0;
        previousEnd = end;
    }
    std::fclose(maps);
#endif
}
