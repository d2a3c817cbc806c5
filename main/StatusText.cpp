#include "main/StatusText.h"

#include <QTextBoundaryFinder>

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
    return QStringLiteral("Folded preview \u2022 %1 regions \u2022 ").arg(regions) + languageName;
}

qsizetype StatusText::column(qsizetype caret, qsizetype lineStart) { return std::max<qsizetype>(caret - lineStart + 1, 1); }

QString StatusText::newlineName(const QString& newline) {
    if (newline == QLatin1String("\r\n"))
        return QStringLiteral("CRLF");
    if (newline == QLatin1String("\r"))
        return QStringLiteral("CR");
    return QStringLiteral("LF");
}

qsizetype StatusText::perceivedLength(QStringView text) {
    // Below U+0300 every character starts its own cluster except LF after CR, so a selection of
    // such text is counted without the segmentation tables.
    qsizetype crlf = 0;
    bool simple = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x300) {
            simple = false;
            break;
        }
        if (unit == u'\n' && i > 0 && text[i - 1] == u'\r')
            ++crlf;
    }
    if (simple)
        return text.size() - crlf;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
