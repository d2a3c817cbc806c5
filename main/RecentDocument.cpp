/*
 * Passes the path to a RecentDocuments object made per call.
 */
#include "main/RecentDocument.h"

#include "platform/RecentDocuments.h"

void RecentDocument::note(const QString& path) { RecentDocuments().add(path); }
