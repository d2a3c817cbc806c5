#include "GoldenFile.h"
#include "structure/CodeStructure.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"
#include "text/LineIndex.h"

#include <QDir>
#include <QtTest>

// Every folder of fixtures/languages/ is named after a catalogue language id and holds one
// input file; spans.txt, folds.txt and symbols.txt beside it are what the editor computes for
// it: colours, the folded preview's regions and Go to Symbol's outline.
namespace {
const QString root = QStringLiteral(KELPAD_FIXTURES "/languages");

// Control characters and the backslash written out, so each entry stays on one line.
QString escaped(QStringView text) {
    QString out;
    for (QChar c : text) {
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else
            out += c;
    }
    return out;
}

// "line:column" of an offset, both 1-based as the editor shows them (columns in UTF-16 units).
QString position(const LineIndex& lines, qsizetype offset) {
    const qsizetype line = lines.line(offset);
    return QStringLiteral("%1:%2").arg(line + 1).arg(offset - lines.starts[line] + 1);
}

QString lineText(const QString& text, const LineIndex& lines, qsizetype line) {
    const qsizetype start = lines.starts[line];
    const qsizetype end = line + 1 < lines.lineCount() ? lines.starts[line + 1] - 1 : text.size();
    return text.mid(start, end - start);
}

// One span a line: "3:5 keyword def".
QString spansDump(const QString& text, const LineIndex& lines, const QList<SyntaxSpan>& spans) {
    QString out;
    for (const SyntaxSpan& span : spans)
        out += QStringLiteral("%1 %2 %3\n")
                   .arg(position(lines, span.range.location), Tokens::name(span.token),
                        escaped(QStringView(text).mid(span.range.location, span.range.length)));
    return out;
}

// One region a line, 1-based and inclusive, with the line that stays visible: "2-9 def f():".
QString foldsDump(const QString& text, const LineIndex& lines, const QList<FoldRegion>& regions) {
    QString out;
    for (const FoldRegion& region : regions)
        out += QStringLiteral("%1-%2 %3\n")
                   .arg(region.startLine + 1)
                   .arg(region.endLine + 1)
                   .arg(escaped(lineText(text, lines, region.startLine).trimmed()));
    return out;
}

// One symbol a line: "4:5 main".
QString symbolsDump(const LineIndex& lines, const QList<CodeSymbol>& symbols) {
    QString out;
    for (const CodeSymbol& symbol : symbols)
        out += QStringLiteral("%1 %2\n").arg(position(lines, symbol.range.location), escaped(symbol.name));
    return out;
}
} // namespace

class TestLanguageFixtures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Imported definitions would change detection; none are read here.
        QStandardPaths::setTestModeEnabled(true);
    }

    void language_data() {
        QTest::addColumn<QString>("folder");
        const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY2(folders.size() >= 20, "a fixture for at least twenty languages");
        for (const QString& folder : folders)
            QTest::newRow(qPrintable(folder)) << root + QLatin1Char('/') + folder;
    }
    void language() {
        QFETCH(QString, folder);
        const QDir dir(folder);
        const QStringList inputs = dir.entryList({QStringLiteral("input.*")}, QDir::Files);
        QCOMPARE(inputs.size(), 1);
        const QString input = dir.filePath(inputs.first());
        const Language language = Language::byID(dir.dirName());
        QVERIFY2(language.id == dir.dirName(), "the folder names a catalogue language");
        // The input's own name must lead detection to the same language.
        QCOMPARE(Language::detect(input, QString()).id, language.id);

        const QString text = Golden::read(input);
        const LineIndex lines(text);
        const QList<SyntaxSpan> spans = SyntaxGrammar(language).spans(text);
        GOLDEN_COMPARE(dir.filePath(QStringLiteral("spans.txt")), spansDump(text, lines, spans));
        GOLDEN_COMPARE(dir.filePath(QStringLiteral("folds.txt")),
                       foldsDump(text, lines, CodeStructure::folds(text, language, spans)));
        GOLDEN_COMPARE(dir.filePath(QStringLiteral("symbols.txt")),
                       symbolsDump(lines, CodeStructure::symbols(text, language)));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFixtures)
#include "tst_LanguageFixtures.moc"
