#include "syntax/PrismEngine.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Our highlighting script against stock Prism run by node (tests/prism/compare.js): the same
// tokens for every input, including the texts on which stock Prism re-scans quadratically.
namespace {
const QString source = QStringLiteral(KELPAD_SOURCE_DIR);
const QString compareScript = source + QStringLiteral("/tests/prism/compare.js");
const QString snippetDir = source + QStringLiteral("/tests/prism/snippets");

// Files under `root` matching `pattern`, in path order, of moderate size, up to `budget` bytes.
QStringList systemFiles(const QString& root, const QString& pattern, qint64 budget) {
    QStringList all;
    QDirIterator it(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    all.sort();
    QStringList picked;
    for (const QString& path : all) {
        const qint64 size = QFileInfo(path).size();
        if (size < 20000 || size > 150000 || size > budget)
            continue;
        picked.append(path);
        budget -= size;
    }
    return picked;
}

QStringList corpus() {
    QStringList files = systemFiles(QStringLiteral("/usr/include"), QStringLiteral("*.h"), 400000);
    for (const QString& dir : QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("python3*")}, QDir::Dirs))
        files += systemFiles(QStringLiteral("/usr/lib/") + dir, QStringLiteral("*.py"), 400000 / 2);
    files += systemFiles(QStringLiteral("/usr/share/nodejs"), QStringLiteral("*.js"), 400000);
    return files;
}

QString runNode(const QStringList& arguments, int timeoutMs) {
    QProcess node;
    node.start(QStringLiteral("node"), arguments);
    if (!node.waitForFinished(timeoutMs)) {
        node.kill();
        return QStringLiteral("node did not finish");
    }
    const QString output = QString::fromUtf8(node.readAllStandardOutput());
    if (node.exitCode() != 0)
        return output + QString::fromUtf8(node.readAllStandardError());
    return output;
}

QString triples(const QList<SyntaxSpan>& spans) {
    QJsonArray array;
    for (const SyntaxSpan& span : spans)
        array.append(QJsonArray{qint64(span.range.location), qint64(span.range.length), int(span.token)});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
} // namespace

class TestPrismOracle : public QObject {
    Q_OBJECT

private slots:
    // Every catalogue grammar on the snippets, each in a fresh engine, then related grammars in
    // one engine; the system files through their languages. Whole token trees are compared.
    void scriptMatchesStockPrismInNode() {
        QStringList arguments{compareScript, QStringLiteral("--bundle"), QStringLiteral(KELPAD_BUILD_DIR "/Resources/Prism.bundle.js"),
                              QStringLiteral("--catalogue"), source + QStringLiteral("/resources/Languages.json"),
                              QStringLiteral("--snippets"), snippetDir};
        const QStringList files = corpus();
        QVERIFY2(files.size() >= 3, "no system sources found");
        const QString output = runNode(arguments + files, 240000);
        QVERIFY2(output.contains(QLatin1String(" cases, 0 differ")), qPrintable(output.right(3000)));
    }

    // The same texts through JavaScriptCore as the editor runs them, against stock Prism's tokens
    // mapped to kinds, plus a text on which JavaScriptCore gives up with Prism's own pattern.
    void engineMatchesStockPrism() {
        QTemporaryDir dir;
        const QString giveUp = dir.filePath(QStringLiteral("long-template.js"));
        {
            // A stray backtick in a comment pairs with one 700 KB later: one match attempt spans
            // the whole file, which Prism's template pattern cannot do in JavaScriptCore.
            QFile file(giveUp);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("let a = 1; // a stray ` in a comment\n");
            for (int i = 0; i < 12000; ++i)
                file.write("const s = \"x\" + 2; function f(y) { return y * 3; } /* c */\n");
            file.write("let t = `ok ${a}`;\n");
        }
        QList<std::pair<QString, QString>> cases{{QStringLiteral("javascript"), giveUp}};
        for (const QString& snippet : QDir(snippetDir).entryList(QDir::Files))
            for (const char* grammar : {"javascript", "tsx", "cpp", "python", "markup", "php", "css", "markdown", "bash"})
                cases.append({QString::fromLatin1(grammar), snippetDir + QLatin1Char('/') + snippet});
        const QStringList files = corpus();
        for (const char* ext : {".h", ".py", ".js"}) {
            const auto it = std::find_if(files.begin(), files.end(), [&](const QString& f) { return f.endsWith(QLatin1String(ext)); });
            if (it != files.end())
                cases.append({QString::fromLatin1(ext) == QLatin1String(".h") ? QStringLiteral("c")
                                  : QString::fromLatin1(ext) == QLatin1String(".py") ? QStringLiteral("python")
                                                                                   : QStringLiteral("javascript"),
                              *it});
        }

        QStringList arguments{compareScript, QStringLiteral("--kinds"), source + QStringLiteral("/resources/prism/kinds.js"),
                              QStringLiteral("--oracle")};
        for (const auto& [grammar, file] : cases)
            arguments << grammar << file;
        const QString oracle = runNode(arguments, 240000);
        const QJsonDocument expected = QJsonDocument::fromJson(oracle.toUtf8());
        QVERIFY2(expected.isArray(), qPrintable(oracle.left(2000)));
        QCOMPARE(expected.array().size(), cases.size());

        PrismEngine& engine = PrismEngine::shared();
        for (qsizetype i = 0; i < cases.size(); ++i) {
            QFile file(cases[i].second);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            const Language language{QStringLiteral("test"), QStringLiteral("Test"), cases[i].first, {}, {}, {}};
            const QString want = QString::fromUtf8(QJsonDocument(expected.array()[i].toArray()).toJson(QJsonDocument::Compact));
            const QString got = triples(engine.spans(language, text));
            if (got != want) {
                qsizetype at = 0;
                while (at < got.size() && at < want.size() && got[at] == want[at])
                    ++at;
                QFAIL(qPrintable(QStringLiteral("%1 on %2 differs at character %3:\n ours  %4\n stock %5")
                                     .arg(cases[i].first, cases[i].second)
                                     .arg(at)
                                     .arg(got.mid(qMax(0, at - 40), 120), want.mid(qMax(0, at - 40), 120))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPrismOracle)
#include "tst_PrismOracle.moc"
