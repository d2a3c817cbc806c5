/*
 * Holds one process-wide pointer, null until setShared() and not owned here.
 */
#include "main/DocumentRegistry.h"

namespace {
DocumentRegistry* installed = nullptr;
}

DocumentRegistry* DocumentRegistry::shared() { return installed; }

void DocumentRegistry::setShared(DocumentRegistry* registry) { installed = registry; }
