#include "GoldenFile.h"
#include "syntax/Language.h"
#include "text/EditingRules.h"

#include <QDir>
#include <QtTest>

// Every folder of fixtures/editing/ is one scenario: `language` names a catalogue language,
// `input` is a text with the caret written as "‸", and each of `return`, `tab` and
// `completions` present beside them is what the editor does there: the text after Return or
// Tab (caret marked again), or the completion candidates, one a line.
namespace {
const QString root = QStringLiteral(KELPAD_FIXTURES "/editing");
const QChar caretMark(0x2038);

QString withCaret(const QString& text, qsizetype caret) { return text.left(caret) + caretMark + text.mid(caret); }

// The text with the caret mark inserted, as typed at the caret.
QString typed(const QString& text, qsizetype caret, const QString& insertion) {
    return withCaret(text.left(caret) + insertion + text.mid(caret), caret + insertion.size());
}
} // namespace

class TestEditingFixtures : public QObject {
    Q_OBJECT

private slots:
    void scenario_data() {
        QTest::addColumn<QString>("folder");
        const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!folders.isEmpty());
        for (const QString& folder : folders)
            QTest::newRow(qPrintable(folder)) << root + QLatin1Char('/') + folder;
    }
    void scenario() {
        QFETCH(QString, folder);
        const QDir dir(folder);
        const QString id = Golden::read(dir.filePath(QStringLiteral("language"))).trimmed();
        const Language language = Language::byID(id);
        QVERIFY2(language.id == id, "`language` names a catalogue language");
        QString text = Golden::read(dir.filePath(QStringLiteral("input")));
        const qsizetype caret = text.indexOf(caretMark);
        QVERIFY2(caret >= 0 && text.count(caretMark) == 1, "the input marks the caret once");
        text.remove(caret, 1);

        const EditingStyle style = language.editing();
        bool checked = false;
        if (const QString path = dir.filePath(QStringLiteral("return")); QFile::exists(path)) {
            GOLDEN_COMPARE(path, typed(text, caret, EditingRules::newlineInsertion(text, caret, style)));
            checked = true;
        }
        if (const QString path = dir.filePath(QStringLiteral("tab")); QFile::exists(path)) {
            GOLDEN_COMPARE(path, typed(text, caret, EditingRules::tabInsertion(text, caret, style)));
            checked = true;
        }
        if (const QString path = dir.filePath(QStringLiteral("completions")); QFile::exists(path)) {
            const QStringList candidates = EditingRules::completionsAt(text, caret, style);
            GOLDEN_COMPARE(path, candidates.isEmpty() ? QString() : candidates.join(QLatin1Char('\n')) + QLatin1Char('\n'));
            checked = true;
        }
        QVERIFY2(checked, "the scenario holds return, tab or completions");
    }
};

QTEST_GUILESS_MAIN(TestEditingFixtures)
#include "tst_EditingFixtures.moc"
