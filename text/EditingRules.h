#pragma once

#include "syntax/Language.h"
#include "text/TextRange.h"

#include <QString>
#include <QStringList>

// What the code view's Return, Tab and completion do, as pure functions of a whole text, a
// caret offset and the document's language (offsets in UTF-16 units). kelpad-cli and the
// tests use them without a widget.
struct EditingRules {
    static constexpr int indentWidth = 4;
    static constexpr int maxCompletions = 100;
    // Automatic completion opens only for a fragment longer than this.
    static constexpr int automaticMinimum = 2;

    // What Return inserts at `caret`: a line feed and the indentation of the text before the
    // caret on its line, four spaces deeper after "{" (and after ":" in Python).
    static QString newlineInsertion(const QString& text, qsizetype caret, const Language& language);
    // What Tab inserts at `caret`: spaces up to the next multiple of four columns, or one tab
    // character in a Makefile.
    static QString tabInsertion(const QString& text, qsizetype caret, const Language& language);

    // The word fragment (letters, marks, numbers, "_") that ends at `caret`; empty when none.
    static TextRange partialWordRange(const QString& text, qsizetype caret);
    // Document words and keywords that extend the fragment `partial`, without duplicates, in
    // code-point order, at most 100; case-insensitive matching for the languages that ignore case.
    static QStringList completions(const QString& text, TextRange partial, const Language& language);
    // completions() for the fragment that ends at `caret`.
    static QStringList completionsAt(const QString& text, qsizetype caret, const Language& language);
    static bool ignoresCase(const Language& language);

    // Whether the characters one key produced are one user-perceived character made only of
    // letters, marks, numbers and "_", which schedules an automatic completion.
    static bool isWordKey(const QString& typed);
};
