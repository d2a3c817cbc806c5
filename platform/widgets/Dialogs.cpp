/*
 * Keeps the shared Dialogs object in a function-local static: shared creates a QtDialogs whenever
 * none is set, and setShared hands ownership of the previous object, possibly null, to its caller.
 */
#include "platform/widgets/Dialogs.h"

#include "platform/widgets/QtDialogs.h"

namespace {
std::unique_ptr<Dialogs>& instance() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}
} // namespace

Dialogs& Dialogs::shared() {
    if (!instance())
        instance() = std::make_unique<QtDialogs>();
    return *instance();
}

std::unique_ptr<Dialogs> Dialogs::setShared(std::unique_ptr<Dialogs> dialogs) {
    std::unique_ptr<Dialogs> previous = std::move(instance());
    instance() = std::move(dialogs);
    return previous;
}
