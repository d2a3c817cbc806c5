#pragma once

// Where the script engine's heap gets its memory, chosen once at the start of a process.
namespace EngineHeap {

// Restarts this process (the same program, arguments and environment) with the engine's
// allocations going through the C library's allocator and that allocator taking 2 MB pages
// where the system allows them; returns only when it did not restart (already done, or the
// restart failed, which leaves the process as it was). One whole-text colouring of 2 MB grows
// the engine's heap by about 100 MB, first touched 4 KB at a time: 27,000 page faults and a
// quarter of the call's processor time on a virtual machine. In 2 MB pages: about 5,000.
// Settings the C library reads only as a process starts, hence the restart; worth it only for
// a process that is about to colour a long text.
void restartWithLargePages(char** argv);

} // namespace EngineHeap
