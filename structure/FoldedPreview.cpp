/*
 * Builds the preview from either all regions or just the smallest one around a given line, and
 * turns each case with nothing to fold into a UserError.
 */
#include "structure/CodeStructure.h"

Result<FoldedPreview> CodeStructure::foldedPreview(const QString& text, const Language& language,
                                                   const std::function<QList<SyntaxSpan>()>& spans,
                                                   std::optional<qsizetype> line) {
    // folds returns an empty list for such a text too, so testing here keeps the reason apart and
    // spares the call to spans.
    if (text.size() > maximumLength)
        return UserError{QStringLiteral("Folding is unavailable for large files")};
    QList<FoldRegion> regions = folds(text, language, spans());
    if (line) {
        const std::optional<FoldRegion> block = innermostRegion(regions, *line);
        if (!block)
            return UserError{QStringLiteral("No foldable region at the cursor")};
        regions = {*block};
    }
    if (regions.isEmpty())
        return UserError{QStringLiteral("No foldable regions")};
    FoldedPreview preview{regions, projection(text, regions)};
    return preview;
}
