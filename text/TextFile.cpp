#include "text/TextFile.h"

#include "text/Utf8Codec.h"

#include "platform/LargeBlocks.h"

namespace {
// Shrinking gives back a large unused tail (text much shorter than its bytes, as for CJK);
// realloc shrinks in place, so this copies nothing.
template <typename Buffer> void releaseSlack(Buffer& buffer) {
    if (buffer.capacity() - buffer.size() > buffer.size() / 8 + 1024)
        buffer.squeeze();
}
} // namespace

UserError TextFile::unsupported() {
    return {QStringLiteral("Kelpad supports UTF-8 text files only.")};
}

Result<TextFile> TextFile::decode(const QByteArray& data) {
    const char* bytes = data.constData();
    qsizetype size = data.size();
    TextFile file;
    if (size >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') {
        file.bom = true;
        bytes += 3;
        size -= 3;
    }
    if (size == 0)
        return file;
    // Every byte gives at most one UTF-16 unit, so the text fits in `size` units.
    file.text = QString(size, Qt::Uninitialized);
    LargeBlocks::fillsWhole(file.text.data(), size_t(size) * sizeof(QChar));
    const Utf8Codec::Decoded decoded =
        Utf8Codec::decode(bytes, size, reinterpret_cast<char16_t*>(file.text.data()));
    if (!decoded.valid)
        return unsupported();
    file.text.resize(decoded.length);
    releaseSlack(file.text);
    // CRLF wins over CR, and CR over LF, however few of them there are.
    if (decoded.sawCRLF)
        file.newline = QStringLiteral("\r\n");
    else if (decoded.sawLoneCR)
        file.newline = QStringLiteral("\r");
    return file;
}

QByteArray TextFile::encoded(const QString& text) const {
    const char* newlineBytes = newline == QLatin1String("\r\n") ? "\r\n"
                               : newline == QLatin1String("\r") ? "\r"
                                                                : "\n";
    const int newlineSize = newlineBytes[1] ? 2 : 1;
    // At most three bytes per unit (a BMP character, or half of a four-byte pair, or CRLF).
    QByteArray bytes(3 + 3 * text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    if (bom) {
        bytes[0] = '\xEF';
        bytes[1] = '\xBB';
        bytes[2] = '\xBF';
        written = 3;
    }
    written += Utf8Codec::encode(reinterpret_cast<const char16_t*>(text.constData()), text.size(),
                                 newlineBytes, newlineSize, bytes.data() + written);
    bytes.resize(written);
    releaseSlack(bytes);
    return bytes;
}

QString TextFile::newlineName() const {
    if (newline == QLatin1String("\r\n"))
        return QStringLiteral("CRLF");
    if (newline == QLatin1String("\r"))
        return QStringLiteral("CR");
    return QStringLiteral("LF");
}
