/*
 * Checks which language is chosen for a path and a text. The table passes its own small catalogue
 * and import list to detect, so the outcome doesn't depend on the shipped data or the preferences.
 * The rows follow the order of the rules: file name, special names and suffixes, extension, and
 * finally the text, with its interpreter line or its markup. The last test uses the shorter
 * detect, which gets its lists from the store and the shipped catalogue.
 */
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QtTest>

namespace {
// The id serves as name and grammar too, since the table compares ids.
Language lang(const QString& id, const QStringList& extensions = {}, const QStringList& filenames = {}) {
    return Language{id, id, id, extensions, filenames, {}};
}

// A small catalogue: every id the rules name, with a few extensions and file names.
QList<Language> catalogue(bool withDocker = true) {
    QList<Language> result{
        lang("makefile", {"mk"}, {"Makefile"}),
        lang("python", {"py"}, {"SConstruct"}),
        lang("sqlite"),
        lang("sql", {"sql"}),
        lang("matlab"),
        lang("objectivec", {"m"}),
        lang("bash", {"sh"}),
        lang("javascript", {"js", ".mjs"}),
        lang("ruby", {"rb"}),
        lang("perl", {"pl"}),
        lang("zsh"),
        lang("swift"),
        lang("applescript"),
        lang("lua"),
        lang("xml"),
        lang("markup", {"html"}),
    };
    if (withDocker)
        result.append(lang("docker"));
    return result;
}

// Its extension competes with python and its file name with the Dockerfile rule. Both are in
// unusual case, so they match only if case is ignored in the lists as well.
const Language mine{QStringLiteral("custom:Mine"), QStringLiteral("Mine"), QStringLiteral("custom"),
                    {QStringLiteral("PY")}, {QStringLiteral("dockerfile.PROD")}, {}};
} // namespace

class TestLanguageDetection : public QObject {
    Q_OBJECT

private slots:
    void rules_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<bool>("withDocker");
        QTest::addColumn<QString>("expected");
        const QString matlab = QStringLiteral("x = 1;\n  % a comment\n");
        auto row = [](const char* name, const QString& path, const QString& text, const QString& expected,
                      bool imported = false, bool withDocker = true) {
            QTest::newRow(name) << path << text << imported << withDocker << expected;
        };
        row("file name, any case", "/p/MAKEFILE", "", "makefile");
        row("file name beats the extension", "/p/sconstruct", "", "python");
        row("dockerfile", "/p/Dockerfile", "", "docker");
        row("dockerfile with suffix", "/p/Dockerfile.prod", "", "docker");
        row("listed file name beats dockerfile rule", "/p/Dockerfile.prod", "", "custom:Mine", true);
        // The Dockerfile rule is final: with no docker language the answer is plain, and the bash
        // line in the text is not consulted.
        row("dockerfile without docker language is plain", "/p/Dockerfile", "#!/bin/bash\n", "plain", false, false);
        // The path also ends in .sql, so the longer suffix has to be tried first.
        row("sqlite before sql extension", "/p/schema.sqlite.sql", "", "sqlite");
        row("sql extension", "/p/schema.SQL", "", "sql");
        // For .m files the text decides. A line that starts with % after blanks points to matlab;
        // without such a sign the extension gives objectivec.
        row("matlab comment line", "/p/analysis.M", matlab, "matlab");
        row("matlab function line", "/p/f.m", "  function y = f(x)\n", "matlab");
        row("function needs a word boundary", "/p/f.m", "functional = 1\n", "objectivec");
        // The text holds a matlab comment as well, so the Objective-C signs must outweigh it.
        row("#import keeps objective-c", "/p/analysis.m", "#import <Foundation/Foundation.h>\n" + matlab, "objectivec");
        row("@interface keeps objective-c", "/p/analysis.m", "@interface A\n" + matlab, "objectivec");
        // Both python and the import claim py, and the import is preferred.
        row("imported extension wins the tie", "/p/x.py", "", "custom:Mine", true);
        row("extension matched ignoring case", "/p/x.Py", "", "python");
        row("dotted catalogue extension never matches", "/p/x.mjs", "", "plain");
        row("extension beats interpreter line", "/p/x.sh", "#!/usr/bin/env python\n", "bash");
        row("unknown extension falls to the text", "/p/x.unknown", "#!/usr/bin/env ruby\n", "ruby");
        row("no extension falls to the text", "/p/run", "#!/usr/bin/env ruby\n", "ruby");
        row("prose without extension", "/p/README", "Hello there.\n", "plain");
        row("node", "", "#!/usr/bin/env node\n", "javascript");
        // The shell needle is "/sh", and here a space stands before sh; "/bin/sh" in the next row
        // contains it.
        row("env sh needs the slash", "", "#!/usr/bin/env sh\n", "plain");
        row("bin sh", "", "#!/bin/sh\n", "bash");
        row("python3", "", "#!/usr/bin/env python3\n", "python");
        row("needle anywhere", "", "#!/opt/python/bin/run\n", "python");
        // The line contains both perl and ruby, and perl comes first in it. The answer is ruby, so
        // the order of the table counts and not the position in the line.
        row("table order settles two needles", "", "#!/usr/bin/perl -x ruby\n", "ruby");
        row("zsh before /sh", "", "#!/bin/zsh\n", "zsh");
        row("osascript", "", "#!/usr/bin/osascript\n", "applescript");
        row("swift", "", "#!/usr/bin/swift\n", "swift");
        row("lua", "", "#!/usr/bin/lua\n", "lua");
        // The first line is empty, so the interpreter on the second is ignored. Markup further
        // down is different: there leading blank lines are skipped.
        row("only the first line", "", "\n#!/bin/bash\n", "plain");
        row("needle after the first line", "", "#!/bin/true\npython\n", "plain");
        // 2 characters for #!, 504 for the filler and 6 for python make exactly 512. With 505 the
        // needle ends at 513, and its last letter is cut off.
        row("needle ends at 512 characters", "", "#!" + QString(504, 'a') + "python", "python");
        row("needle past 512 characters", "", "#!" + QString(505, 'a') + "python", "plain");
        // Each accented e is two UTF-16 units, so the line is 1,016 units long but 512 characters,
        // and the needle is still found.
        row("512 counts user-perceived characters", "",
            "#!" + QString("e\u0301").repeated(504) + "python", "python");
        // The pair takes six UTF-16 units but is two characters, so 252 pairs fill the same 504
        // places.
        row("an emoji and a flag are two characters", "",
            "#!" + QString::fromUtf8("👧🇫🇷").repeated(252) + "python", "python");
        row("doctype after blank lines", "", "\n\n  <!DOCTYPE HTML>\n<html></html>", "markup");
        row("html element", "", "<HTML><body></body></HTML>", "markup");
        row("xml prologue", "", " \t\n<?xml version=\"1.0\"?>\n<a/>", "xml");
        // The doctype and html rows match in other case, but the XML prologue must be in lower
        // case, as XML itself demands.
        row("xml prologue is case-sensitive", "", "<?XML version=\"1.0\"?>\n<a/>", "plain");
        row("empty untitled", "", "", "plain");
    }
    void rules() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(bool, imported);
        QFETCH(bool, withDocker);
        QFETCH(QString, expected);
        // An empty list is passed when the row wants no import, so detect works from the arguments
        // and no store has to be set up.
        const QList<Language> importedList = imported ? QList<Language>{mine} : QList<Language>{};
        const QList<Language> builtIn = catalogue(withDocker);
        QCOMPARE(Language::detect(path, text, importedList, builtIn).id, expected);
    }

    // The public entry reads the stored imported languages and the shipped catalogue.
    void storedImportsAndShippedCatalogue() {
        // Unlike the table, this test needs a store, so it sets one up itself and takes it away at
        // the end.
        Preferences::setShared(std::make_unique<MemoryPreferences>());
        QCOMPARE(Language::detect(QStringLiteral("/p/x.py"), QString()), Language::python());
        QVERIFY(CustomLanguage::install(R"({"name":"Snake","extensions":["py"],"keywords":[]})").ok());
        // The same path gave python before the install, so a new import takes effect on the next
        // call.
        QCOMPARE(Language::detect(QStringLiteral("/p/x.py"), QString()).id, QStringLiteral("custom:Snake"));
        QCOMPARE(Language::detect(QStringLiteral("/p/CMakeLists.txt"), QString()).id, QStringLiteral("cmake"));
        Preferences::setShared(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLanguageDetection)
#include "tst_languagedetection.moc"
