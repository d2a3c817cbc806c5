#pragma once

#include "platform/TextRange.h"
#include "text/EditingStyle.h"

#include <QString>
#include <QStringList>

// What the code view's Return, Tab and completion do, as pure functions of a whole text, a
// caret offset and the document language's editing style (offsets in UTF-16 units).
// kelpad-cli and the tests use them without a widget.
struct EditingRules {
    static constexpr int indentWidth = 4;
    static constexpr int maxCompletions = 100;
    // Automatic completion opens only for a fragment longer than this.
    static constexpr int automaticMinimum = 2;

    // What Return inserts at `caret`: a line feed and the indentation of the text before the
    // caret on its line, four spaces deeper after "{" (and after ":" where the style says so).
    static QString newlineInsertion(const QString& text, qsizetype caret, const EditingStyle& style);
    // What Tab inserts at `caret`: spaces up to the next multiple of four columns, or one tab
    // character with hard tabs.
    static QString tabInsertion(const QString& text, qsizetype caret, const EditingStyle& style);

    // The word fragment (letters, marks, numbers, "_") that ends at `caret`; empty when none.
    static TextRange partialWordRange(const QString& text, qsizetype caret);
    // Document words and keywords that extend the fragment `partial`, without duplicates, in
    // code-point order, at most 100; case-insensitive matching when the style ignores case.
    static QStringList completions(const QString& text, TextRange partial, const EditingStyle& style);
    // completions() for the fragment that ends at `caret`.
    static QStringList completionsAt(const QString& text, qsizetype caret, const EditingStyle& style);

    // Whether the characters one key produced are one user-perceived character made only of
    // letters, marks, numbers and "_", which schedules an automatic completion.
    static bool isWordKey(const QString& typed);
};
