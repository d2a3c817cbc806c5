#pragma once

#include "platform/Regex.h"
#include "platform/TextRange.h"

#include <QList>
#include <QString>

// Which match a find or a replace acts on, given every match of the whole text (left to right,
// non-overlapping) and the current selection.
namespace SearchStep {
// "abc|1|0": the query, then Match case and Regex as 1 or 0. A find with the same key whose
// selection is still the range the last find chose is a repeated find.
QString key(const QString& query, bool matchCase, bool regex);
// The match Find Next (forward) or Find Previous selects, wrapping around; -1 when there are no
// matches. A repeated find passes over the match equal to the selection, so that it steps past
// empty matches, unless that match is the only one.
qsizetype found(const QList<Regex::Match>& matches, TextRange selection, bool forward, bool repeated);
// The match Replace acts on: the one equal to the selection, else the first at or after the
// selection's start, else the first of the text; -1 when there are no matches.
qsizetype replaceTarget(const QList<Regex::Match>& matches, TextRange selection);
} // namespace SearchStep
