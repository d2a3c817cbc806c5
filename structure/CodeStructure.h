#pragma once

#include "platform/Result.h"
#include "structure/CodeSymbol.h"
#include "structure/FoldRegion.h"
#include "structure/FoldedPreview.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The outline, fold regions and folded preview of a text: pure functions of the text and its
// language, recomputed whenever they are needed.
class CodeStructure {
public:
    // Longer texts get no outline and no fold regions.
    static constexpr qsizetype maximumLength = 2'000'000;

    // The named places found by the language's pattern set, sorted by location.
    static QList<CodeSymbol> symbols(const QString& text, const Language& language);
    // Brace blocks (outside comment and string spans) for every language, indentation blocks
    // and Markdown sections where the language has them; enclosing regions first.
    static QList<FoldRegion> folds(const QString& text, const Language& language, const QList<SyntaxSpan>& spans);
    // Every line numbered from 1, each outermost valid region shown as its first line and a
    // count of the hidden lines.
    static QString projection(const QString& text, const QList<FoldRegion>& regions);

    // The folded preview of "Fold Current Block" (the innermost region holding `line`, 0-based)
    // or, without a line, of "Fold All Blocks"; else the one status message that says why
    // there is none. `spans` gives the text's spans and is called only when the text is short
    // enough to fold, since computing them is the expensive part.
    static Result<FoldedPreview> foldedPreview(const QString& text, const Language& language,
                                               const std::function<QList<SyntaxSpan>()>& spans,
                                               std::optional<qsizetype> line);

    // By first line, and for the same first line the larger region first; stable.
    static void sortRegions(QList<FoldRegion>& regions);
    // The block around a line ("Fold Current Block"): the smallest region holding the line,
    // the first of equal size in the sorted order; none when no region holds it.
    static std::optional<FoldRegion> innermostRegion(const QList<FoldRegion>& sortedRegions, qsizetype line);
};
