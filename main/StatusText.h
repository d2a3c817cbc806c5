#pragma once

#include <QString>

// The one-line status text of a document window.
namespace StatusText {
// "Line 12, Column 1   •   5 selected   •   Plain text   •   UTF-8   •   LF"; `line` is 0-based,
// `column` 1-based, `selected` counts user-perceived characters (0 leaves the part out).
QString position(qsizetype line, qsizetype column, qsizetype selected, const QString& languageName,
                 const QString& newline);
// "Folded preview • 3 regions • Plain text".
QString folded(qsizetype regions, const QString& languageName);
// 1-based column in UTF-16 units of `caret` on a line starting at `lineStart`, never below 1.
qsizetype column(qsizetype caret, qsizetype lineStart);
// "CRLF", "CR" or "LF" (anything else).
QString newlineName(const QString& newline);
} // namespace StatusText
