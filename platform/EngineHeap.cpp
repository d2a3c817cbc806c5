#include "platform/EngineHeap.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace {
// Set in the restarted process, so it never restarts again.
constexpr char restartedMark[] = "KELPAD_ENGINE_HEAP";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

void EngineHeap::restartWithLargePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
    if (!argv || !argv[0] || std::getenv(restartedMark))
        return;
    const std::optional<std::string> malloc = variable("Malloc");
    const std::optional<std::string> given = variable("GLIBC_TUNABLES");
    // JavaScriptCore's own allocator hands its heap to malloc when "Malloc" is set; glibc reads
    // its tunables once, at start. The tunable is added to any the user gave.
    const std::string tunables = (given && !given->empty() ? *given + ':' : std::string()) + "glibc.malloc.hugetlb=1";
    if (setenv(restartedMark, "1", 1) == 0 && setenv("Malloc", "1", 1) == 0 &&
        setenv("GLIBC_TUNABLES", tunables.c_str(), 1) == 0)
        execv("/proc/self/exe", argv);
    // Not restarted: this process goes on as it was.
    restore("Malloc", malloc);
    restore("GLIBC_TUNABLES", given);
    unsetenv(restartedMark);
#else
    (void)argv;
#endif
}
