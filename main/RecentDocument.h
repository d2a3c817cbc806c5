#pragma once

#include <QString>

namespace RecentDocument {
// Adds a saved file to the desktop's recent-documents list.
void note(const QString& path);
} // namespace RecentDocument
