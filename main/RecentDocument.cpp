#include "main/RecentDocument.h"

void RecentDocument::note(const QString& path) { Q_UNUSED(path); }
