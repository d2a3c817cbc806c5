/*
 * Checks how an imported language definition is validated, stored, read back and turned into a
 * Language. Definitions are built as JSON from a minimal valid one with a few keys changed, then
 * passed to validated or install. Refusals come in two kinds: bytes that can't be decoded get a
 * description of their own, while decoded definitions that break a rule get the shared invalid()
 * error. The store is the "customLanguages" preference, held in a memory store that is replaced
 * before each test, and the later tests read it both through all() and as raw bytes.
 */
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// A minimal valid definition with some keys replaced (a null QJsonValue stays null) or removed.
QByteArray definition(const QJsonObject& changes = {}, const QStringList& removed = {}) {
    // These three keys are required; the rest are optional. QJsonObject keeps its keys sorted, so
    // the compact text is {"extensions":[],"keywords":[],"name":"Mine"}, 45 bytes.
    QJsonObject object{{"name", "Mine"}, {"extensions", QJsonArray()}, {"keywords", QJsonArray()}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());
    // Removal comes after the changes, so a key given in both ends up absent.
    for (const QString& key : removed)
        object.remove(key);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The number makes each entry different (w0, w1, ...), so a limit on the count is tested without
// repeated entries.
QJsonArray items(int count, const QString& item = QStringLiteral("w")) {
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(item + QString::number(i));
    return array;
}

// Lists names in stored order, which the reimport test relies on.
QStringList storedNames() {
    QStringList names;
    for (const CustomLanguage& d : CustomLanguage::all())
        names.append(d.name);
    return names;
}

// The raw stored bytes, or nullopt when there are none, so tests can tell a missing value from one
// that holds an empty list.
std::optional<QByteArray> stored() { return Preferences::shared().data(QStringLiteral("customLanguages")); }
} // namespace

class TestCustomLanguage : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each data row as well, so no row sees a language that another one
    // installed.
    void init() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void cleanup() { Preferences::setShared(nullptr); }

    void validation_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // An e with a combining acute accent is one visible character but two UTF-16 units. 80 of
        // them make 160 units and still pass, so the limit on names counts characters and not
        // units.
        const QString accent = QStringLiteral("e\u0301");
        auto row = [](const char* name, const QByteArray& json, bool valid) { QTest::newRow(name) << json << valid; };
        row("minimal", definition(), true);
        // Besides the known keys this holds "other", which the decoder has to ignore rather than
        // refuse.
        row("every key", definition({{"filenames", items(2)}, {"lineComment", "//"}, {"blockCommentStart", "/*"},
                                     {"blockCommentEnd", "*/"}, {"caseInsensitive", true}, {"other", 1}}),
            true);
        // A name needs something other than white space, though spaces around a real name are
        // accepted and, as definitionIsKeptAsWritten shows, not trimmed.
        row("name of spaces", definition({{"name", " \t\n "}}), false);
        row("empty name", definition({{"name", ""}}), false);
        row("name with surrounding spaces", definition({{"name", "  Mine  "}}), true);
        row("name of 80 characters", definition({{"name", QString(80, 'n')}}), true);
        row("name of 81 characters", definition({{"name", QString(81, 'n')}}), false);
        row("name of 80 accented characters", definition({{"name", accent.repeated(80)}}), true);
        row("name of 81 accented characters", definition({{"name", accent.repeated(81)}}), false);
        // The names of plain text and of the built-in languages are reserved whatever their case,
        // so an import can't pass for one of them.
        row("plain text in lower case", definition({{"name", "plain text"}}), false);
        row("built-in name in other case", definition({{"name", "pYTHON"}}), false);
        row("100 extensions", definition({{"extensions", items(100)}}), true);
        row("101 extensions", definition({{"extensions", items(101)}}), false);
        row("100 file names", definition({{"filenames", items(100)}}), true);
        row("101 file names", definition({{"filenames", items(101)}}), false);
        row("2,000 keywords", definition({{"keywords", items(2000)}}), true);
        row("2,001 keywords", definition({{"keywords", items(2001)}}), false);
        row("empty keyword", definition({{"keywords", QJsonArray{"a", ""}}}), false);
        row("keyword with a line feed", definition({{"keywords", QJsonArray{"a\nb"}}}), false);
        // CR LF counts as a single user-perceived character in Unicode, so a check that walks such
        // characters and looks for a lone line feed would miss it.
        row("keyword with CR LF", definition({{"keywords", QJsonArray{"a\r\nb"}}}), false);
        row("keyword of 100 characters", definition({{"keywords", QJsonArray{QString(100, 'k')}}}), true);
        row("keyword of 101 characters", definition({{"keywords", QJsonArray{QString(101, 'k')}}}), false);
        row("empty extension", definition({{"extensions", QJsonArray{""}}}), false);
        row("file name with a line feed", definition({{"filenames", QJsonArray{"a\n"}}}), false);
        // The two block delimiters go together: one without the other is refused, but both may be
        // absent.
        row("block start without end", definition({{"blockCommentStart", "/*"}}), false);
        row("block end without start", definition({{"blockCommentEnd", "*/"}}), false);
        row("line comment alone", definition({{"lineComment", "#"}}), true);
        row("empty line comment", definition({{"lineComment", ""}}), false);
        row("20-character delimiter", definition({{"lineComment", QString(20, '-')}}), true);
        // The end delimiter is valid here, so the refusal can come only from the 21 characters of
        // the start.
        row("21-character delimiter", definition({{"blockCommentStart", QString(21, '-')}, {"blockCommentEnd", "*/"}}),
            false);
        row("delimiter with a line feed", definition({{"blockCommentStart", "/*"}, {"blockCommentEnd", "*\n"}}), false);
        // The null start counts as absent, which leaves an end without a start. The definition is
        // thus decoded and then refused by the pairing rule, with invalid() and not with a message
        // about a null value.
        row("null optional keys count as absent",
            definition({{"filenames", QJsonValue::Null}, {"lineComment", QJsonValue::Null},
                        {"blockCommentStart", QJsonValue::Null}, {"blockCommentEnd", "*/"}}),
            false);
        row("null file names", definition({{"filenames", QJsonValue::Null}}), true);
    }
    // Invalid rows must give exactly invalid(); a decoding message would mean that the row failed
    // earlier than intended.
    void validation() {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const Result<CustomLanguage> result = CustomLanguage::validated(json);
        if (valid)
            QVERIFY2(result.ok(), qPrintable(result.error().description));
        else
            QCOMPARE(result.error(), CustomLanguage::invalid());
    }

    // Bytes that are no definition keep their own description: what is wrong and where.
    void undecodable_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("names");
        QTest::newRow("array at top level") << QByteArray("[" + definition() + "]") << "top level must be an object";
        // The first 20 bytes are {"extensions":[],"ke, so the text breaks off inside the second
        // key and the error points to the end of the input.
        QTest::newRow("truncated") << definition().left(20) << "offset 20";
        QTest::newRow("not JSON") << QByteArray("name: Mine") << "illegal value at byte offset";
        // A missing required key and a null one get different messages, unlike optional keys,
        // where null means absent.
        QTest::newRow("missing keywords") << definition({}, {"keywords"}) << "\"keywords\" is missing";
        QTest::newRow("null extensions") << definition({{"extensions", QJsonValue::Null}}) << "\"extensions\" is null";
        QTest::newRow("name of wrong type") << definition({{"name", 5}}) << "\"name\" must be a string";
        // Elements are counted from 0, so the number 2, second in the list, is reported as element
        // 1.
        QTest::newRow("keyword of wrong type")
            << definition({{"keywords", QJsonArray{"a", 2}}}) << "element 1 of \"keywords\"";
        QTest::newRow("flag of wrong type") << definition({{"caseInsensitive", "yes"}}) << "\"caseInsensitive\"";
        QTest::newRow("extensions as a string") << definition({{"extensions", "md"}}) << "\"extensions\" must be an array";
        QTest::newRow("trait flag of wrong type") << definition({{"hardTabs", 1}}) << "\"hardTabs\"";
        QTest::newRow("unknown fold detector")
            << definition({{"folding", QJsonArray{"braces", "tabs"}}}) << "\"folding\" must be an array of";
        QTest::newRow("unknown outline") << definition({{"outline", "prose"}}) << "\"outline\" must be";
    }
    void undecodable() {
        QFETCH(QByteArray, json);
        QFETCH(QString, names);
        const Result<CustomLanguage> result = CustomLanguage::validated(json);
        QVERIFY(!result.ok());
        QVERIFY2(result.error().description.contains(names), qPrintable(result.error().description));
        // Guards the split between the two kinds of error: a decoding failure must not be
        // flattened into the general one.
        QVERIFY(result.error() != CustomLanguage::invalid());
    }

    void sizeIsCheckedBeforeParsing() {
        const QByteArray base = definition();
        // Spaces after the object are valid JSON, so padding changes the size and nothing else: 45
        // bytes of definition and 255,955 spaces make exactly 256,000.
        const QByteArray exact = base + QByteArray(CustomLanguage::maxBytes - base.size(), ' ');
        QCOMPARE(exact.size(), 256000);
        QVERIFY(CustomLanguage::validated(exact).ok());
        // One more space leaves the JSON valid, so the size alone is the reason for the refusal.
        QCOMPARE(CustomLanguage::validated(exact + ' ').error(), CustomLanguage::invalid());
        // These brackets aren't valid JSON, and parsing them would give a decoding message.
        // Getting invalid() shows that the size test comes first.
        QCOMPARE(CustomLanguage::validated(QByteArray(256001, '[')).error(), CustomLanguage::invalid());
    }

    void definitionIsKeptAsWritten() {
        const Result<Language> installed = CustomLanguage::install(
            definition({{"name", "  My Lang  "}, {"extensions", QJsonArray{"ML"}}, {"lineComment", "#"}}));
        QVERIFY(installed.ok());
        // The id is "custom:" followed by the name with its spaces, the grammar is "custom", and
        // the extension keeps its capitals. Nothing is normalised on import, so matching has to
        // ignore case later on.
        QCOMPARE(installed.value(), (Language{"custom:  My Lang  ", "  My Lang  ", "custom", {"ML"}, {}, {}}));
        const CustomLanguage d = CustomLanguage::all().value(0);
        QCOMPARE(d.name, QStringLiteral("  My Lang  "));
        QCOMPARE(d.lineComment, std::optional<QString>(QStringLiteral("#")));
        QVERIFY(!d.filenames && !d.blockCommentStart && !d.caseInsensitive);
        // Absent optional fields stay out of the stored objects.
        const QJsonObject object = QJsonDocument::fromJson(*stored()).array().first().toObject();
        // keys() returns sorted names, hence the alphabetical order in the expected list.
        QCOMPARE(object.keys(), (QStringList{"extensions", "keywords", "lineComment", "name"}));
    }

    // Traits reach the language, a definition without them has the defaults, and the stored
    // object keeps them as written, so a later read gives the same language.
    void traitsReachTheLanguage() {
        const QJsonObject traits{{"indentAfterColon", true},
                                 {"hardTabs", true},
                                 {"caseInsensitive", true},
                                 {"folding", QJsonArray{"indentation", "headings"}},
                                 {"outline", "tags"}};
        // install both returns the language and stores the definition, so the checks below compare
        // the two ways of getting at it.
        const Result<Language> installed = CustomLanguage::install(definition(traits));
        QVERIFY2(installed.ok(), qPrintable(installed.error().description));
        LanguageTraits expected;
        expected.indentAfterColon = expected.hardTabs = expected.caseInsensitive = true;
        // The folding list replaces the default choice rather than adding to it: it names
        // indentation and headings, so braces must be off.
        expected.foldsBraces = false;
        expected.foldsIndentation = expected.foldsHeadings = true;
        expected.outline = LanguageTraits::Outline::tags;
        QCOMPARE(installed->traits, expected);
        // Reads the definition back from the store, so a trait lost in writing or reading shows up
        // as a difference from what install returned.
        QCOMPARE(CustomLanguage::all().first().language(), installed.value());
        const QJsonObject object = QJsonDocument::fromJson(*stored()).array().first().toObject();
        for (auto it = traits.begin(); it != traits.end(); ++it)
            QCOMPARE(object.value(it.key()), it.value());

        // A null folding counts as absent and leaves the default detectors, where an empty result
        // would turn folding off.
        QVERIFY(CustomLanguage::install(definition({{"name", "Other"}, {"folding", QJsonValue::Null}})).ok());
        QCOMPARE(CustomLanguage::all().last().language().traits, LanguageTraits{});
    }

    // Names identify a definition without regard to case: "ALPHA" replaces "Alpha", takes the new
    // spelling and keywords, and goes to the end instead of the old first place.
    void reimportReplacesAndMovesToTheEnd() {
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            QVERIFY(CustomLanguage::install(definition({{"name", name}})).ok());
        QVERIFY(CustomLanguage::install(definition({{"name", "ALPHA"}, {"keywords", QJsonArray{"new"}}})).ok());
        QCOMPARE(storedNames(), (QStringList{"Beta", "Gamma", "ALPHA"}));
        QCOMPARE(CustomLanguage::all().last().keywords, QStringList{"new"});
    }

    void refusedInstallChangesNothing() {
        QVERIFY(CustomLanguage::install(definition()).ok());
        const std::optional<QByteArray> before = stored();
        // One refusal comes from a rule and the next from undecodable bytes; both must leave the
        // stored bytes identical, not merely equivalent.
        QVERIFY(!CustomLanguage::install(definition({{"lineComment", ""}})).ok());
        QVERIFY(!CustomLanguage::install("{").ok());
        QCOMPARE(stored(), before);
    }

    // Each value is unreadable in a different way: broken JSON, a wrong top level, one bad element
    // beside a good one, and the right text under the wrong type. The third shows that a single
    // bad element makes the whole list count as damaged.
    void damagedStoreIsKeptAside_data() {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("not JSON") << QVariant(QByteArray("[{\"name\":"));
        QTest::newRow("object instead of array") << QVariant(definition());
        QTest::newRow("one element lacks keywords") << QVariant("[" + definition() + "," + definition({}, {"keywords"}) + "]");
        QTest::newRow("text instead of data") << QVariant(QString::fromUtf8("[" + definition() + "]"));
    }
    void damagedStoreIsKeptAside() {
        QFETCH(QVariant, value);
        Preferences::shared().setValue(QStringLiteral("customLanguages"), value);
        QVERIFY(CustomLanguage::all().isEmpty());
        // The one case beyond the built-ins is plain text, so a damaged store adds no languages
        // but leaves the others usable.
        QCOMPARE(Language::allCases().size(), Language::builtIn().size() + 1);
        // Reading must not repair or clear the value; it is still there for install to copy.
        QCOMPARE(Preferences::shared().value(QStringLiteral("customLanguages")), value);
        QStringList logged;
        // Collects the log lines to show that each damaged value is reported once: one line after
        // the first install, still one after a readable store is overwritten, and two after the
        // second damage.
        const Log::Sink previous = Log::setSink([&](const QString& line) { logged.append(line); });
        QVERIFY(CustomLanguage::install(definition({{"name", "Fresh"}})).ok());
        QCOMPARE(storedNames(), QStringList{"Fresh"});
        // The unreadable value was kept, exactly as it was, before it was overwritten.
        QCOMPARE(Preferences::shared().value(QStringLiteral("customLanguages.damaged")), value);
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains("\"customLanguages.damaged\""), qPrintable(logged.first()));

        // A readable value is overwritten as usual; a second damaged one never replaces the first copy.
        QVERIFY(CustomLanguage::install(definition({{"name", "Second"}})).ok());
        QCOMPARE(logged.size(), 1);
        Preferences::shared().setValue(QStringLiteral("customLanguages"), QByteArray("damaged again"));
        QVERIFY(CustomLanguage::install(definition({{"name", "Third"}})).ok());
        Log::setSink(previous);
        QCOMPARE(storedNames(), QStringList{"Third"});
        QCOMPARE(Preferences::shared().value(QStringLiteral("customLanguages.damaged")), value);
        // The plain name is taken by the first copy, so the next one gets the suffix .1 and both
        // survive.
        QCOMPARE(Preferences::shared().value(QStringLiteral("customLanguages.damaged.1")),
                 QVariant(QByteArray("damaged again")));
        QCOMPARE(logged.size(), 2);
    }

    void removeAll() {
        QVERIFY(CustomLanguage::install(definition()).ok());
        CustomLanguage::removeAll();
        // The preference itself is gone, rather than set to an empty array.
        QVERIFY(!stored());
        QVERIFY(CustomLanguage::all().isEmpty());
    }

    void documentedExampleImports() {
        // Read from the source tree, so the documented example fails here as soon as the rules for
        // definitions move away from it.
        QFile file(QStringLiteral(KELPAD_SOURCE_DIR "/docs/examples/pony.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Result<Language> installed = CustomLanguage::install(file.readAll());
        QVERIFY2(installed.ok(), qPrintable(installed.error().description));
        QCOMPARE(installed->id, QStringLiteral("custom:Pony"));
        const CustomLanguage d = CustomLanguage::all().first();
        // These are optional fields, and the example is expected to show each of them.
        QVERIFY(d.lineComment && d.blockCommentStart && d.blockCommentEnd && d.filenames && d.caseInsensitive);
    }
};

QTEST_GUILESS_MAIN(TestCustomLanguage)
#include "tst_customlanguage.moc"
