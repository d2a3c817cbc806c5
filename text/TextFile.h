#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// A decoded UTF-8 text file: the text with every line break as LF, plus the newline style and
// byte-order mark it was read with, so saving writes the same form back.
struct TextFile {
    QString text;
    QString newline = QStringLiteral("\n"); // "\n" (LF), "\r\n" (CRLF) or "\r" (CR)
    bool bom = false;

    TextFile() = default;
    explicit TextFile(QString newText) : text(std::move(newText)) {}

    // "Kelpad supports UTF-8 text files only."
    static UserError unsupported();
    // The whole file decoded, or `unsupported` (NUL bytes, malformed UTF-8).
    static Result<TextFile> decode(const QByteArray& data);
    // `text` in this file's newline style and mark.
    QByteArray encoded(const QString& text) const;
    // "LF", "CRLF" or "CR".
    QString newlineName() const;

    friend bool operator==(const TextFile&, const TextFile&) = default;
};
