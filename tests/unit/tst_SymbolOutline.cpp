/*
 * Checks the symbol outline that CodeStructure::symbols() builds from source text, first against
 * fixed cases and then against a slow reference. The fixed cases give a text and the expected dump
 * for a language id. The random test feeds the same text to the real search and to plainOutline(),
 * which runs readable regular expressions over the whole text, and compares the two dumps. A last
 * test pins the text length above which no outline is made. Apart from the cache of compiled
 * patterns, the tests share no changing state.
 */
#include "platform/Regex.h"
#include "structure/CodeStructure.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <map>

namespace {
// A language with this id and the traits the catalogue gives it.
Language language(const QString& id) {
    // The id also fills the next two fields; the traits come from the catalogue entry for that id.
    return Language{id, id, id, {}, {}, {}, Language::byID(id).traits};
}

// The outline patterns as users read them, searched over the whole text with a plain list of
// what was found: the reference the faster search must agree with.
QStringList plainPatterns(const QString& languageId) {
    // Six hashes at most must be followed by a blank, and `^` keeps the match from starting at a
    // later hash, so "####### x" gives nothing. The captured title runs to the line end, trailing
    // spaces included.
    if (languageId == QLatin1String("markdown"))
        return {QStringLiteral(R"((?m)^#{1,6}[ \t]+([^\n]+))")};
    // A letter must follow `<`, which leaves out `</a>` and `<?xml`. A tag without its `>` is not
    // found either.
    if (languageId == QLatin1String("xml"))
        return {QStringLiteral(R"(<([A-Za-z][\w:.-]*)\b[^>]*>)")};
    // `^\s*` also runs over line breaks, so a match may begin on blank lines above the statement.
    if (languageId == QLatin1String("sql"))
        return {QStringLiteral(R"((?im)^\s*create\s+(?:or\s+replace\s+)?(?:table|view|function|procedure|trigger)\s+([\w.]+))")};
    // Any other id, even a relative such as "plist" or "postgresql", gets these code patterns
    // here. Comparisons with this reference therefore make sense only for ids whose real traits
    // agree with the branch taken.
    return {
        QStringLiteral(R"((?m)^[ \t]*(?:(?:public|private|protected|internal|fileprivate|open|static|async|export|final|abstract|unsafe|pub|override|virtual|inline)\s+)*(?:func|function|def|class|struct|enum|protocol|interface|trait|impl|module|namespace|record|type|sub|fn)\s+([\w.$:]+))"),
        QStringLiteral(R"((?m)^[ \t]*(?:@[ \t]*)?(?:@interface|@implementation|@protocol)[ \t]+([\w.]+))"),
        QStringLiteral(R"((?m)^[ \t]*[-+][ \t]*\([^\n)]+\)[ \t]*([\w:]+))"),
        QStringLiteral(R"((?m)^[ \t]*(?:[\w:*&<>\[\],]+[ \t]+)+([A-Za-z_]\w*)[ \t]*\([^;{}\n]*\)[ \t]*(?:const\s*)?(?:\{|$))"),
        QStringLiteral(R"((?m)^[ \t]*(?:const|let|var)\s+(\w+)\s*=\s*(?:async\s+)?(?:function\b|\([^\n]*\)\s*=>|\w+\s*=>))"),
    };
}

// Collects capture group 1 of every match, pattern by pattern, then puts the symbols in text
// order.
QList<CodeSymbol> plainOutline(const QString& text, const QString& languageId) {
    // The function pattern also fits "else if (ready) {" and captures "if", so control words are
    // dropped by name.
    static const QStringList excluded{"if", "while", "for", "switch", "catch", "return", "sizeof", "else"};
    QList<CodeSymbol> found;
    for (const QString& pattern : plainPatterns(languageId)) {
        // Kept across calls, because the random test calls this 10000 times per language and would
        // otherwise compile the same few patterns each time.
        static std::map<QString, Regex> compiled;
        auto regex = compiled.find(pattern);
        if (regex == compiled.end())
            regex = compiled.emplace(pattern, Regex::compile(pattern).value()).first;
        for (const Regex::Match& match : regex->second.matches(text)) {
            const TextRange range = match.groups[1];
            const QString name = text.mid(range.location, range.length);
            // Two patterns can capture the same name: "public static func load()" fits both the
            // keyword pattern and the function pattern, each with load at 19+4. It must be listed
            // once.
            const bool seen = std::any_of(found.begin(), found.end(), [&](const CodeSymbol& s) { return s.range == range; });
            if (!excluded.contains(name) && !seen)
                found.append({name, range});
        }
    }
    // Matches arrive grouped by pattern. In "void b() {\n}\nclass A" the keyword pattern finds A
    // at 19 before the function pattern finds b at 5; sorting restores b, A.
    std::stable_sort(found.begin(), found.end(),
                     [](const CodeSymbol& a, const CodeSymbol& b) { return a.range.location < b.range.location; });
    return found;
}

// Pieces that exercise every pattern, the white space ICU treats specially and the runs that
// make a naive search slow.
const QStringList fragments{
    "public", "static", "pub", "publics", "func", "function", "def", "class", "fn", "type", "module",
    "x", "foo.bar", "$y", "a::b", "main", "if", "else", " ", " ", "  ", "\t", "\n", "\n", "\n\n", "\r", "\r\n",
    "\f", "\v", QString(QChar(0x85)), QString(QChar(0x2028)), QString(QChar(0xA0)), QString(QChar(0xE9)),
    "(", ")", "(int)", "{", "}", ";", "*", "&", "int", "const", "let", "var", "=", "=>", "async", "@interface",
    "@", "@ ", "-", "+", ":", "#", "##", "#######", "<a", "<b:c.d-e", ">", "</a>", "<?", "create", "CREATE",
    "or", "replace", "table", "View", "trigger", "sales.summary", "_", "9"};

// Words of declarations spread over lines, so matches that run across line ends are common.
const QStringList words{"const", "let", "x", "=", "async", "function", "(e)", "=>", "create", "or", "replace",
                        "table", "t.u", "static", "public", "func", "fn", "name", "int", "f()", "{", "#", "-", "(id)"};
// Some of these hold several line ends or lines of blanks only, which `\s+` in the patterns
// crosses but `[ \t]+` does not.
const QStringList separators{" ", "\n", "\n\n", "\t", "\n  ", " \n \n"};

// Joins 1 to 59 pieces, the upper bound being exclusive. One draw settles the style for the whole
// text: words with a separator after each, or fragments run together, where "pub" and "func" may
// fuse into a word that is no keyword.
QString randomText(QRandomGenerator& random) {
    QString text;
    const int pieces = random.bounded(1, 60);
    const bool spread = random.bounded(2) == 0;
    for (int i = 0; i < pieces; ++i) {
        if (spread)
            text += words[random.bounded(int(words.size()))] + separators[random.bounded(int(separators.size()))];
        else
            text += fragments[random.bounded(int(fragments.size()))];
    }
    return text;
}
} // namespace

// Each slot with a _data partner runs once per row of it.
class SymbolOutlineTest : public QObject {
    Q_OBJECT
private slots:
    // Expected dumps read name@start+length, joined by a space; an empty string means no symbols.
    void outline_data() {
        QTest::addColumn<QString>("languageId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("c function") << "c" << "int main(void) {\n}" << "main@4+4";
        QTest::newRow("control word excluded") << "c" << "else if (ready) {\n}" << "";
        QTest::newRow("method with const") << "cpp" << "  std::string name() const\n" << "name@14+4";
        QTest::newRow("prototype ends with semicolon") << "c" << "int f(void);" << "";
        QTest::newRow("two patterns, one symbol") << "swift" << "public static func load()" << "load@19+4";
        QTest::newRow("keyword must stand alone") << "swift" << "functional x\npublicfunc y" << "";
        // The modifiers and the keyword may stand on lines of their own. Counting the line ends, 7
        // + 9 + 1 + 5 units precede the last line, whose two spaces bring load to 24.
        QTest::newRow("modifiers across lines")
            << "swift" << "public\n  static\n\nfunc\n  load" << "load@24+4";
        // The modifier run ends at x, which is no keyword, so nothing is reported there; the
        // search must still find y on the next line.
        QTest::newRow("modifier run without keyword") << "swift" << "static\nstatic\nprivate x\nfn y" << "y@27+1";
        QTest::newRow("arrow function") << "javascript" << "const handler = async (e) => {" << "handler@6+7";
        QTest::newRow("function expression") << "javascript" << "let f = function() {}" << "f@4+1";
        QTest::newRow("objc interface") << "objectivec" << "@interface Foo : NSObject" << "Foo@11+3";
        QTest::newRow("objc instance method") << "objectivec" << "- (void)viewDidLoad {" << "viewDidLoad@8+11";
        QTest::newRow("objc class method") << "objectivec" << "+ (id)shared:(int)x" << "shared:@6+7";
        QTest::newRow("sorted by position") << "c" << "void b() {\n}\nclass A" << "b@5+1 A@19+1";
        // A lone carriage return counts as a line end for `^`, so f is found at 6.
        QTest::newRow("line after a carriage return") << "c" << "x\rint f() {" << "f@6+1";
        QTest::newRow("markdown heading keeps trailing spaces") << "markdown" << "## Install  " << "Install  @3+9";
        QTest::newRow("seven hashes") << "markdown" << "####### x\n#x\n # x" << "";
        QTest::newRow("markdown ignores code patterns") << "markdown" << "def f():\n# Title" << "Title@11+5";
        QTest::newRow("python ignores headings") << "python" << "# Title\ndef f():" << "f@12+1";
        QTest::newRow("tags") << "xml" << "<?xml version='1.0'?>\n<a href='x'></a><b:c/>" << "a@23+1 b:c@39+3";
        QTest::newRow("unclosed tag") << "plist" << "<a><b" << "a@1+1";
        QTest::newRow("sql any case") << "sql" << "CREATE OR REPLACE VIEW sales.summary AS" << "sales.summary@23+13";
        QTest::newRow("sql after blank lines") << "postgresql" << "\n\n  create\ttable t (" << "t@17+1";
        QTest::newRow("sql needs a line start") << "mysql" << "x create table t" << "";
    }
    void outline() {
        QFETCH(QString, languageId);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CodeSymbol::dump(CodeStructure::symbols(text, language(languageId))), expected);
    }

    // The search hands ICU only the lines where a pattern can match and uses faster equivalent
    // patterns; on any text it must find exactly what the plain patterns find.
    void agreesWithPlainPatterns_data() {
        QTest::addColumn<QString>("languageId");
        // One id for each branch of plainPatterns().
        for (const char* id : {"swift", "markdown", "xml", "sql"})
            QTest::newRow(id) << QString::fromLatin1(id);
    }
    void agreesWithPlainPatterns() {
        QFETCH(QString, languageId);
        // The fixed seed makes a failure repeatable. The generator is made anew for each row, so
        // the four languages see the same texts.
        QRandomGenerator random(20261216);
        for (int i = 0; i < 10000; ++i) {
            const QString text = randomText(random);
            const QString actual = CodeSymbol::dump(CodeStructure::symbols(text, language(languageId)));
            const QString expected = CodeSymbol::dump(plainOutline(text, languageId));
            // Printed before the comparison, since a failing QCOMPARE leaves the function. Percent
            // encoding makes control characters visible while spaces stay readable.
            if (actual != expected)
                qWarning() << "text:" << text.toUtf8().toPercentEncoding(" ");
            QCOMPARE(actual, expected);
        }
    }

    // Fills the text to exactly the maximum: one symbol per 7-unit line, then the 0 to 6 units
    // left over as spaces, which add no symbol.
    void sizeLimit() {
        QString text = QStringLiteral("func a\n").repeated(CodeStructure::maximumLength / 7);
        text += QString(CodeStructure::maximumLength - text.size(), QLatin1Char(' '));
        QCOMPARE(CodeStructure::symbols(text, language(QStringLiteral("swift"))).size(),
                 CodeStructure::maximumLength / 7);
        // One unit above the maximum gives an empty outline, not a shortened one.
        text += QLatin1Char(' ');
        QVERIFY(CodeStructure::symbols(text, language(QStringLiteral("swift"))).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that the test does not link.
QTEST_GUILESS_MAIN(SymbolOutlineTest)
#include "tst_SymbolOutline.moc"
