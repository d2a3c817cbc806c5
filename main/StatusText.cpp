/*
 * Builds the status strings from values passed in, keeping no document state; position() expects a
 * column already made 1-based, as column() returns it.
 */
#include "main/StatusText.h"

namespace {
const QString bullet = QStringLiteral("   \u2022   ");
}

QString StatusText::position(qsizetype line, qsizetype column, qsizetype selected,
                             const QString& languageName, const QString& newline) {
    QString text = QStringLiteral("Line %1, Column %2").arg(line + 1).arg(column);
    if (selected > 0)
        text += bullet + QString::number(selected) + QStringLiteral(" selected");
    return text + bullet + languageName + bullet + QStringLiteral("UTF-8") + bullet + newlineName(newline);
}

QString StatusText::folded(qsizetype regions, const QString& languageName) {
    // The name is appended after arg(), so a "%1" inside it stays literal.
    return QStringLiteral("Folded preview \u2022 %1 regions \u2022 ").arg(regions) + languageName;
}

// A caret at 15 on a line starting at 12 gives column 4.
qsizetype StatusText::column(qsizetype caret, qsizetype lineStart) { return std::max<qsizetype>(caret - lineStart + 1, 1); }

QString StatusText::newlineName(const QString& newline) {
    if (newline == QLatin1String("\r\n"))
        return QStringLiteral("CRLF");
    if (newline == QLatin1String("\r"))
        return QStringLiteral("CR");
    return QStringLiteral("LF");
}
