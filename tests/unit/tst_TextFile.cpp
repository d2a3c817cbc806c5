/*
 * Checks how TextFile turns bytes into text and back. decode() accepts strict UTF-8 without NUL
 * bytes, turns line breaks into \n and remembers the byte order mark and the line break style;
 * encoded() puts both back. Tables cover accepted and refused inputs by hand. A random test then
 * compares decode() with reference(), a plain version built on Qt's decoder, and checks the bytes
 * written back.
 */
#include "text/TextFile.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

namespace {
// Lets the cases write bytes in pairs set apart by spaces.
QByteArray hex(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The decoding rules stated plainly, on top of Qt's strict UTF-8 decoder.
std::optional<TextFile> reference(const QByteArray& bytes) {
    // NUL is valid UTF-8 and the decoder below would accept it, so it has to be refused
    // separately.
    if (bytes.contains('\0'))
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of a wait for more input.
    // ConvertInitialBom keeps a leading mark in the text, so that exactly one is removed below.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion happens when the result becomes a QString, so hasError() must be asked after
    // this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    TextFile file;
    file.bom = bytes.startsWith("\xEF\xBB\xBF");
    if (file.bom)
        text.remove(0, 1);
    // Presence decides, not number: one \r\n makes the file CRLF, else one \r makes it CR. A text
    // without breaks counts as LF. This must run before the breaks are replaced below.
    file.newline = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                   : text.contains(QLatin1Char('\r'))   ? QStringLiteral("\r")
                                                        : QStringLiteral("\n");
    // The pairs go first; otherwise "a\r\nb" would become "a\n\nb".
    file.text = text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return file;
}
} // namespace

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // The saved bytes differ from the input where styles are mixed, because each break is written
    // in the one style chosen.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("newline");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("empty") << QByteArray() << ""
                               << "LF" << false << QByteArray();
        QTest::newRow("mark alone") << hex("EF BB BF") << ""
                                    << "LF" << true << hex("EF BB BF");
        // Only the first mark is taken off and remembered; the second is ordinary text and must
        // survive saving.
        QTest::newRow("second mark stays in the text") << hex("EF BB BF EF BB BF 61") << QStringLiteral("\uFEFFa")
                                                       << "LF" << true << hex("EF BB BF EF BB BF 61");
        QTest::newRow("crlf wins over lf") << hex("61 0D 0A 62 0A 63") << "a\nb\nc"
                                           << "CRLF" << false << hex("61 0D 0A 62 0D 0A 63");
        QTest::newRow("cr wins over lf") << hex("61 0D 62 0A 63") << "a\nb\nc"
                                         << "CR" << false << hex("61 0D 62 0D 63");
        // The lone \r and the pair are two breaks, and both are saved as \r\n.
        QTest::newRow("cr before crlf") << hex("61 0D 0D 0A 62") << "a\n\nb"
                                        << "CRLF" << false << hex("61 0D 0A 0D 0A 62");
        QTest::newRow("cr at the end") << hex("61 0D") << "a\n"
                                       << "CR" << false << hex("61 0D");
        QTest::newRow("no final newline") << hex("61 0A 62") << "a\nb"
                                          << "LF" << false << hex("61 0A 62");
        QTest::newRow("final newline") << hex("61 0A") << "a\n"
                                       << "LF" << false << hex("61 0A");
        // The first pair has its \r at offset 15 and its \n at 16, so it is split between two
        // 16-byte blocks.
        QTest::newRow("crlf across a 16-byte boundary")
            << QByteArray(15, 'a') + "\r\n" + QByteArray(20, 'b') + "\r\n"
            << QString(15, u'a') + "\n" + QString(20, u'b') + "\n"
            << "CRLF" << false << QByteArray(15, 'a') + "\r\n" + QByteArray(20, 'b') + "\r\n";
        QTest::newRow("two-byte") << hex("63 61 66 C3 A9") << "café"
                                  << "LF" << false << hex("63 61 66 C3 A9");
        // The first and last code points of the two-, three- and four-byte forms, and both
        // neighbours of the surrogate gap, U+D7FF and U+E000.
        QTest::newRow("well-formed edges")
            << hex("C2 80 DF BF E0 A0 80 ED 9F BF EE 80 80 EF BF BF F0 90 80 80 F4 8F BF BF")
            << QString::fromUcs4(U"\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF") << "LF" << false
            << hex("C2 80 DF BF E0 A0 80 ED 9F BF EE 80 80 EF BF BF F0 90 80 80 F4 8F BF BF");
        QTest::newRow("mark with crlf") << hex("EF BB BF D0 96 0D 0A") << "Ж\n"
                                        << "CRLF" << true << hex("EF BB BF D0 96 0D 0A");
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, newline);
        QFETCH(bool, bom);
        QFETCH(QByteArray, saved);
        const Result<TextFile> file = TextFile::decode(bytes);
        QVERIFY(file.ok());
        QCOMPARE(file->text, text);
        QCOMPARE(file->newlineName(), newline);
        QCOMPARE(file->bom, bom);
        QCOMPARE(file->encoded(file->text), saved);
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nul") << hex("61 00 62");
        QTest::newRow("nul after the mark") << hex("EF BB BF 00");
        // The NUL is at offset 40, behind two full 16-byte blocks of plain ASCII.
        QTest::newRow("nul far in") << QByteArray(40, 'a') + '\0' + QByteArray(40, 'a');
        QTest::newRow("utf-16le with mark") << hex("FF FE 61 00 0A 00");
        // Every byte here is below 0x80 and so valid UTF-8; the NULs alone cause the refusal.
        QTest::newRow("utf-16be without mark") << hex("00 61 00 62");
        QTest::newRow("latin-1") << hex("63 61 66 E9");
        QTest::newRow("truncated at the end") << hex("61 C3");
        QTest::newRow("truncated three-byte") << hex("E2 82");
        QTest::newRow("lead before ascii") << hex("C3 41 41 41");
        QTest::newRow("stray continuation") << hex("61 BF");
        // These bits would spell "/", U+002F, which has to be written in one byte. E0 80 AF below
        // is the same character in three.
        QTest::newRow("overlong two-byte") << hex("C0 AF");
        QTest::newRow("overlong C1") << hex("C1 BF");
        QTest::newRow("overlong three-byte") << hex("E0 80 AF");
        QTest::newRow("overlong four-byte") << hex("F0 8F BF BF");
        // Would decode to U+D800, a surrogate, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << hex("ED A0 80");
        // Would decode to U+110000, one past the last code point.
        QTest::newRow("above U+10FFFF") << hex("F4 90 80 80");
        QTest::newRow("F5 lead") << hex("F5 80 80 80");
        QTest::newRow("invalid after a long ascii run")
            << QByteArray(33, 'a') + hex("E9") + QByteArray(33, 'a');
    }
    void refusals() {
        QFETCH(QByteArray, bytes);
        const Result<TextFile> file = TextFile::decode(bytes);
        QVERIFY(!file.ok());
        // Whatever made the bytes unacceptable, the error is the same.
        QCOMPARE(file.error(), TextFile::unsupported());
        QCOMPARE(file.error().description, QStringLiteral("Kelpad supports UTF-8 text files only."));
    }

    void encodingConvertsOnlyLineFeeds() {
        // Building from text does not detect a style: the \r stays as it is and the style is LF.
        TextFile lf(QStringLiteral("a\rb"));
        QCOMPARE(lf.newlineName(), QStringLiteral("LF"));
        QVERIFY(!lf.bom);
        QCOMPARE(lf.encoded(QStringLiteral("a\rb\n")), hex("61 0D 62 0A"));
        TextFile crlf;
        crlf.newline = QStringLiteral("\r\n");
        // The \r is written as it stands and the \n becomes \r\n, which doubles the \r. Text given
        // to encoded() should therefore use \n alone for its breaks.
        QCOMPARE(crlf.encoded(QStringLiteral("a\r\nb")), hex("61 0D 0D 0A 62"));
        // An unpaired surrogate cannot be written as UTF-8; it becomes U+FFFD rather than bad bytes.
        QCOMPARE(lf.encoded(QString(QChar(0xD800)) + u'x' + QChar(0xDC00)), hex("EF BF BD 78 EF BF BD"));
    }

    // Random mixes of the bytes that matter, at every offset against the 16-byte blocks.
    void agreesWithTheRulesOnRandomInput() {
        static const char alphabet[] =
            "\x00\x0A\x0D\x61\x80\x8F\x90\x9F\xA0\xBF\xC0\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF\xBB";
        QRandomGenerator random(20261216);
        int accepted = 0;
        for (int round = 0; round < 40000; ++round) {
            // 0 to 39 plain bytes in front move the mixed part over the block boundaries.
            QByteArray bytes(random.bounded(40), 'x');
            const int tail = random.bounded(12);
            for (int i = 0; i < tail; ++i) {
                const int pick = random.bounded(3);
                // Two of the three choices are valid pieces, a two-byte letter or \r\n, so that
                // enough inputs pass. The - 1 leaves out the terminating NUL of the literal; the
                // NUL at its start remains a choice.
                bytes += pick == 0   ? "\xD0\x96"
                         : pick == 1 ? QByteArray(1, alphabet[random.bounded(int(sizeof alphabet) - 1)])
                                     : QByteArray("\r\n");
            }
            // With 0 plain bytes here, the mixed part ends the input, which tests sequences cut
            // short.
            bytes += QByteArray(random.bounded(24), 'y');
            const std::optional<TextFile> expected = reference(bytes);
            const Result<TextFile> file = TextFile::decode(bytes);
            // Both must accept or both refuse; the message shows the bytes in hex.
            QVERIFY2(file.ok() == expected.has_value(), bytes.toHex(' ').constData());
            if (!expected)
                continue;
            ++accepted;
            QCOMPARE(file.value(), *expected);
            QString withStyle = file->text;
            withStyle.replace(QLatin1Char('\n'), file->newline);
            // Decoded text breaks lines with \n only, so replacing those and adding the mark gives
            // the exact bytes to expect.
            QCOMPARE(file->encoded(file->text),
                     (file->bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + withStyle.toUtf8());
        }
        // Without this the test could pass while nearly every input was refused and no text was
        // compared.
        QVERIFY(accepted > 1000);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_TextFile.moc"
