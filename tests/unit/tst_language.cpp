/*
 * Checks the list of languages: decoding the catalogue, finding a language by id or by name, and
 * the order in which built-in and imported ones are listed. Decoding and sorting are tested with
 * small lists passed in directly. The remaining lookups use the shipped catalogue together with
 * imports from the preferences, which are swapped for a memory store around each test. Lookup by
 * id falls back to plain text, whereas lookup by name reports that it found nothing.
 */
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The id doubles as the grammar, and the lists stay empty, since sorting looks at names.
Language lang(const QString& id, const QString& name) { return Language{id, name, id, {}, {}, {}}; }

QStringList names(const QList<Language>& languages) {
    QStringList result;
    for (const Language& language : languages)
        result.append(language.name);
    return result;
}

// Has every key an element needs, so a row that adds a second, faulty element fails because of
// that one alone.
const QByteArray goodElement =
    R"({"id":"c","name":"C","grammar":"c","extensions":["c"],"filenames":[],"keywords":["int"]})";
} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Imported languages live in the preferences, so a fresh store keeps one test's import out of
    // the next test's lists.
    void init() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void cleanup() { Preferences::setShared(nullptr); }

    void decodeCatalogue_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        // Both elements have the same id, and both are kept: decoding checks shape and types, not
        // uniqueness.
        QTest::newRow("two good elements") << "[" + goodElement + "," + goodElement + "]" << 2;
        QTest::newRow("extra keys are ignored")
            << QByteArray(R"([{"id":"c","name":"C","grammar":"c","extensions":[],"filenames":[],"keywords":[],"x":1}])")
            << 1;
        // Decoding is all or nothing. Two good elements stand before the faulty one, and the count
        // is still 0, not 2.
        QTest::newRow("third element lacks keywords")
            << "[" + goodElement + "," + goodElement +
                   R"(,{"id":"d","name":"D","grammar":"d","extensions":[],"filenames":[]}])"
            << 0;
        QTest::newRow("name of wrong type")
            << "[" + goodElement + R"(,{"id":"d","name":4,"grammar":"d","extensions":[],"filenames":[],"keywords":[]}])"
            << 0;
        QTest::newRow("number among keywords")
            << "[" + goodElement + R"(,{"id":"d","name":"D","grammar":"d","extensions":[],"filenames":[],"keywords":[1]}])"
            << 0;
        QTest::newRow("element not an object") << "[" + goodElement + ",[]]" << 0;
        QTest::newRow("object at top level") << goodElement << 0;
        // The 30 bytes end right after the "grammar" key, before its colon, so the input stops in
        // the middle of an object.
        QTest::newRow("truncated") << "[" + goodElement.left(30) << 0;
        QTest::newRow("empty bytes") << QByteArray() << 0;
    }
    void decodeCatalogue() {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        QCOMPARE(Language::decodeCatalogue(json).size(), count);
    }

    // A path with no file and a path that is a directory both give an empty list, so a caller gets
    // no languages rather than a failure.
    void missingCatalogueFileIsEmpty() {
        QTemporaryDir dir;
        QVERIFY(Language::loadCatalogue(dir.filePath(QStringLiteral("Languages.json"))).isEmpty());
        QVERIFY(Language::loadCatalogue(dir.path()).isEmpty());
    }

    void resourceLocation() {
        // A name found among the embedded resources gives a ":/" path; the other one gives a path
        // under the Resources folder.
        QCOMPARE(Language::resource(QStringLiteral("Languages"), QStringLiteral("json")), QStringLiteral(":/Languages.json"));
        QCOMPARE(Language::resource(QStringLiteral("Nothing"), QStringLiteral("js")), QStringLiteral("Resources/Nothing.js"));
    }

    void byIDTakesFirstAndFallsBackToPlain() {
        const Language first{QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("c"), {QStringLiteral("c")}, {}, {}};
        // Shares its id with the first but not its name, so the comparison below can tell which of
        // the two was returned.
        const Language second{QStringLiteral("c"), QStringLiteral("C again"), QStringLiteral("c"), {}, {}, {}};
        const QList<Language> catalogue{first, second};
        QCOMPARE(Language::byID(QStringLiteral("c"), catalogue), first);
        // Ids are compared with case, so "C" doesn't find "c" and ends in plain text, like an id
        // that is in no catalogue.
        QCOMPARE(Language::byID(QStringLiteral("C"), catalogue), Language::plain());
        QCOMPARE(Language::byID(QStringLiteral("plain"), catalogue), Language::plain());
        QCOMPARE(Language::byID(QStringLiteral("python"), {}), Language::plain());
    }

    // An import is listed by allCases but is not reachable by its id. Code that holds the id of an
    // import gets plain text from byID; fromRawValue finds the import by name.
    void importedLanguagesAreNotFoundByID() {
        QVERIFY(CustomLanguage::install(R"({"name":"Mine","extensions":[],"keywords":[]})").ok());
        QVERIFY(Language::allCases().contains(CustomLanguage::all().first().language()));
        QCOMPARE(Language::byID(QStringLiteral("custom:Mine")), Language::plain());
    }

    void allCasesOrder_data() {
        QTest::addColumn<QList<Language>>("builtIn");
        QTest::addColumn<QList<Language>>("imported");
        QTest::addColumn<QStringList>("expected");
        // By code point, capitals sort before small letters, which would give Basic, Zig, awk. The
        // expected order needs a comparison that ignores case.
        QTest::newRow("case-insensitive, imported among built-ins")
            << QList<Language>{lang("zig", "Zig"), lang("awk", "awk")}
            << QList<Language>{lang("custom:Basic", "Basic")}
            << QStringList{"Plain text", "awk", "Basic", "Zig"};
        // The three names are equal apart from case, so the sort must be stable: b2 stays before
        // b1 as in the file, and the import follows the built-ins.
        QTest::newRow("equal names keep built-in first, then file order")
            << QList<Language>{lang("b2", "basic"), lang("b1", "BASIC")}
            << QList<Language>{lang("custom:Basic", "Basic")}
            << QStringList{"Plain text", "basic", "BASIC", "Basic"};
        QTest::newRow("no catalogue") << QList<Language>{}
                                      << QList<Language>{lang("custom:b", "b"), lang("custom:A", "A")}
                                      << QStringList{"Plain text", "A", "b"};
        // Plain text is put in front and not sorted, as "AAA" would otherwise come before it. A
        // catalogue entry with the same name keeps its sorted place.
        QTest::newRow("plain stays first") << QList<Language>{lang("aaa", "AAA"), lang("p", "Plain text")}
                                           << QList<Language>{} << QStringList{"Plain text", "AAA", "Plain text"};
    }
    void allCasesOrder() {
        QFETCH(QList<Language>, builtIn);
        QFETCH(QList<Language>, imported);
        QFETCH(QStringList, expected);
        // The C locale compares code points; a real locale goes through the collation tables.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            // allCases takes no locale, so the default one, which is shared by the whole process,
            // is changed here and set back after the loop.
            QLocale::setDefault(locale);
            const QList<Language> all = Language::allCases(builtIn, imported);
            QCOMPARE(names(all), expected);
            // The name can't tell the real plain text from the entry "p" that is also called
            // "Plain text", so the whole value is compared.
            QCOMPARE(all.first(), Language::plain());
        }
        QLocale::setDefault(QLocale::system());
    }

    // The raw value is the display name, matched exactly across plain text, built-ins and imports.
    void fromRawValue() {
        QVERIFY(CustomLanguage::install(R"({"name":"Mine","extensions":[],"keywords":[]})").ok());
        QCOMPARE(Language::fromRawValue(QStringLiteral("Plain text")), Language::plain());
        QCOMPARE(Language::fromRawValue(QStringLiteral("Python"))->id, QStringLiteral("python"));
        QCOMPARE(Language::fromRawValue(QStringLiteral("Mine"))->id, QStringLiteral("custom:Mine"));
        // "python" is the id; the name is "Python". Neither a match by id nor one that ignores
        // case may slip in.
        QVERIFY(!Language::fromRawValue(QStringLiteral("python")));
        QVERIFY(!Language::fromRawValue(QString()));
    }

    // The shipped catalogue: every id the editor refers to, unique ids and names.
    void builtInCatalogue() {
        const QList<Language>& catalogue = Language::builtIn();
        QVERIFY(catalogue.size() >= 200);
        QSet<QString> ids, lowerNames;
        for (const Language& language : catalogue) {
            // byID takes the first match, so a second language with the same id could not be
            // reached by it.
            QVERIFY2(!ids.contains(language.id), qPrintable(language.id));
            // Names are compared in lower case, because validation of imports treats names that
            // differ only in case as the same.
            QVERIFY2(!lowerNames.contains(language.name.toLower()), qPrintable(language.name));
            QVERIFY(!language.grammar.isEmpty());
            ids.insert(language.id);
            lowerNames.insert(language.name.toLower());
        }
        // byID answers an unknown id with plain text and no error, so a missing one would go
        // unnoticed without this list.
        for (const char* id : {"python", "makefile", "cmake", "swift", "docker", "sqlite", "sql", "mysql", "postgresql",
                               "plsql", "matlab", "xml", "markup", "plist", "markdown", "yaml", "nim", "coffeescript",
                               "pug", "haml", "applescript", "powershell", "basic", "visual-basic", "ruby", "perl",
                               "javascript", "zsh", "bash", "lua"})
            QVERIFY2(ids.contains(QLatin1String(id)), id);
        // Shows that the shortcuts return the real entries and not the plain text fallback.
        QCOMPARE(Language::python().id, QStringLiteral("python"));
        QVERIFY(Language::python().keywords.contains(QStringLiteral("def")));
        QCOMPARE(Language::makefile().id, QStringLiteral("makefile"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
