/*
 * Feeds catalogues to the checker script under node and judges it by exit code and error text. The
 * shipped catalogue is parsed once, and most bad variants are copies of it changed in one spot, so
 * a refusal points at that spot. Each variant is written to a temporary Languages.json whose path
 * goes to the script. The unchanged catalogue takes the same route and must pass.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The build runs tools/check-catalogue.js on every change of the catalogue; these cases show it
// stops the build on the mistakes that would otherwise silently empty the catalogue at run time.
class TestCatalogueCheck : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Filled by initTestCase, which QtTest runs before it builds the data rows; the rows work on
    // copies.
    QJsonArray shipped_;

    // Returns CrashExit and leaves both results untouched when the temporary file can't be opened,
    // so callers compare the status before they look at the exit code.
    QProcess::ExitStatus run(const QByteArray& catalogue, int* exitCode, QString* errors) {
        const QString path = dir_.filePath(QStringLiteral("Languages.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QProcess::CrashExit;
        file.write(catalogue);
        // Closing flushes the buffered bytes; node could otherwise read a short file.
        file.close();
        QProcess node;
        node.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                   {QStringLiteral(KELPAD_SOURCE_DIR "/tools/check-catalogue.js"), path});
        // start returns while the script may still be running, so the exit code and error output
        // are read after this wait of up to 30 seconds.
        node.waitForFinished(30000);
        *exitCode = node.exitCode();
        *errors = QString::fromUtf8(node.readAllStandardError());
        return node.exitStatus();
    }

    // The array is taken by value, so the caller's catalogue stays as it was. An undefined value
    // removes the key, while a null one would be stored as null.
    static QJsonArray withElement(QJsonArray catalogue, int index, const QString& key, const QJsonValue& value) {
        QJsonObject element = catalogue.at(index).toObject();
        if (value.isUndefined())
            element.remove(key);
        else
            element.insert(key, value);
        // toObject gave a copy of the element, so the edit counts only once it is put back.
        catalogue.replace(index, element);
        return catalogue;
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so a machine without node reports no
        // failures.
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QSKIP("node is not installed");
        QFile file(QStringLiteral(KELPAD_SOURCE_DIR "/resources/Languages.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        shipped_ = QJsonDocument::fromJson(file.readAll()).array();
        QVERIFY(!shipped_.isEmpty());
    }

    void rejectsMalformed_data() {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QString>("problem");
        auto json = [](const QJsonArray& array) { return QJsonDocument(array).toJson(); };
        QJsonArray withoutPython;
        for (const QJsonValue& v : shipped_)
            if (v[QStringLiteral("id")].toString() != QLatin1String("python"))
                withoutPython.append(v);
        QJsonArray duplicateID = shipped_;
        // Takes element 0 with a new name and its old id, so the id is the one thing that occurs
        // twice.
        duplicateID.append(withElement(shipped_, 0, QStringLiteral("name"), QStringLiteral("Another")).at(0));
        QJsonArray duplicateName = shipped_;
        duplicateName.append(withElement(shipped_, 0, QStringLiteral("id"), QStringLiteral("another")).at(0));
        QTest::newRow("not JSON") << QByteArray("[{") << "JSON";
        QTest::newRow("object at top level") << QByteArray("{}") << "must be an array";
        QTest::newRow("missing key") << json(withElement(shipped_, 2, "keywords", QJsonValue::Undefined)) << "keys must be exactly";
        QTest::newRow("extra key") << json(withElement(shipped_, 2, "comment", "x")) << "keys must be exactly";
        QTest::newRow("wrong type") << json(withElement(shipped_, 2, "extensions", "c")) << "must be an array of strings";
        QTest::newRow("number among keywords") << json(withElement(shipped_, 2, "keywords", QJsonArray{1})) << "must be an array of strings";
        QTest::newRow("duplicate id") << json(duplicateID) << "duplicate id";
        QTest::newRow("duplicate name in other case") << json(duplicateName) << "duplicate name";
        QTest::newRow("name starting with a dot") << json(withElement(shipped_, 2, "name", ".ignore")) << "letter or digit";
        QTest::newRow("empty grammar") << json(withElement(shipped_, 2, "grammar", "")) << "grammar";
        QTest::newRow("dotted extension") << json(withElement(shipped_, 2, "extensions", QJsonArray{".c"})) << "leading dot";
        QTest::newRow("missing a referred id") << json(withoutPython) << "\"python\"";
        QTest::newRow("trait flag of wrong type") << json(withElement(shipped_, 2, "hardTabs", "yes")) << "true or false";
        QTest::newRow("unknown fold detector")
            << json(withElement(shipped_, 2, "folding", QJsonArray{"braces", "tabs"})) << "\"folding\" must be";
        QTest::newRow("unknown outline") << json(withElement(shipped_, 2, "outline", "prose")) << "\"outline\" must be";
    }
    void rejectsMalformed() {
        QFETCH(QByteArray, catalogue);
        QFETCH(QString, problem);
        // Starts at the value that would fail the test, so a code that was never set can't pass
        // for a refusal; acceptsShipped starts at -1 for the same reason.
        int exitCode = 0;
        QString errors;
        QCOMPARE(run(catalogue, &exitCode, &errors), QProcess::NormalExit);
        QCOMPARE(exitCode, 1);
        // Node also exits with 1 on an uncaught exception, so the text has to show that the
        // intended rule was hit.
        QVERIFY2(errors.contains(problem), qPrintable(errors));
    }

    void acceptsShipped() {
        int exitCode = -1;
        QString errors;
        QCOMPARE(run(QJsonDocument(shipped_).toJson(), &exitCode, &errors), QProcess::NormalExit);
        QVERIFY2(exitCode == 0, qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueCheck)
#include "tst_cataloguecheck.moc"
