// Decoding any bytes and encoding any text: decode(encode(decode(x))) == decode(x), a file in one
// newline style comes back byte for byte, and decoding agrees with Qt's strict UTF-8 decoder.
#include "fuzz/FuzzSupport.h"
#include "text/TextFile.h"

#include <QStringDecoder>

namespace {
struct BreakCounts {
    qsizetype crlf = 0, loneCR = 0, loneLF = 0;
};

BreakCounts countBreaks(const QByteArray& bytes) {
    BreakCounts counts;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++counts.crlf;
                ++i;
            } else {
                ++counts.loneCR;
            }
        } else if (bytes[i] == '\n') {
            ++counts.loneLF;
        }
    }
    return counts;
}

// What the bytes should decode to, computed the slow obvious way; none when they are not text.
std::optional<TextFile> expectedDecoding(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return std::nullopt;
    TextFile file;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        file.bom = true;
        body.remove(0, 3);
    }
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = strict.decode(body);
    if (strict.hasError())
        return std::nullopt;
    if (text.contains(QStringLiteral("\r\n")))
        file.newline = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\r')))
        file.newline = QStringLiteral("\r");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    file.text = text;
    return file;
}

QString describe(const TextFile& file) {
    return QStringLiteral("newline %1, bom %2, %3 units").arg(file.newlineName()).arg(file.bom).arg(file.text.size());
}

void checkDecoding(const QByteArray& bytes) {
    const Result<TextFile> decoded = TextFile::decode(bytes);
    const std::optional<TextFile> expected = expectedDecoding(bytes);
    FUZZ_CHECK(decoded.ok() == expected.has_value());
    if (!decoded)
        return;
    FUZZ_CHECK(*decoded == *expected, describe(*decoded) + QStringLiteral(" vs ") + describe(*expected));
    FUZZ_CHECK(!decoded->text.contains(QLatin1Char('\r')));

    const QByteArray written = decoded->encoded(decoded->text);
    const Result<TextFile> again = TextFile::decode(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again == *decoded, describe(*again) + QStringLiteral(" vs ") + describe(*decoded));

    const BreakCounts breaks = countBreaks(bytes);
    const int styles = (breaks.crlf > 0) + (breaks.loneCR > 0) + (breaks.loneLF > 0);
    if (styles <= 1)
        FUZZ_CHECK(written == bytes);
}

// Any text the editor holds (lone surrogates and stray CRs included) is written as UTF-8 that
// reads back; without those oddities it reads back unchanged.
void checkEncoding(const QString& text, const QString& newline, bool bom) {
    TextFile file;
    file.newline = newline;
    file.bom = bom;
    const QByteArray written = file.encoded(text);
    FUZZ_CHECK(written.startsWith("\xEF\xBB\xBF") || !bom);
    const Result<TextFile> read = TextFile::decode(written);
    FUZZ_CHECK(read.ok() == !text.contains(QChar(0)));
    if (!read)
        return;
    // Without a mark, a leading U+FEFF is written as the very bytes of a mark, and reads back as one.
    const bool readsAsMark = !bom && text.startsWith(QChar(0xFEFF));
    FUZZ_CHECK(read->bom == (bom || readsAsMark));
    bool wellFormed = !text.contains(QLatin1Char('\r')) && !readsAsMark;
    for (qsizetype i = 0; wellFormed && i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            wellFormed = false;
    }
    if (wellFormed) {
        FUZZ_CHECK(read->text == text);
        if (text.contains(QLatin1Char('\n')))
            FUZZ_CHECK(read->newline == newline);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkDecoding(fuzzBytes(data, size));
    if (size > 0) {
        static const QString styles[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
        checkEncoding(fuzzUtf16(data + 1, size - 1), styles[data[0] % 3], data[0] & 4);
    }
    return 0;
}
