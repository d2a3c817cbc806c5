#include "text/TextFile.h"

UserError TextFile::unsupported() { return {QStringLiteral("Kelpad supports UTF-8 text files only.")}; }

Result<TextFile> TextFile::decode(const QByteArray& data) {
    TextFile file;
    file.text = QString::fromUtf8(data);
    return file;
}

QByteArray TextFile::encoded(const QString& text) const { return text.toUtf8(); }
