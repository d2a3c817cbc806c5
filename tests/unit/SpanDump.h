#pragma once

#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>
#include <QStringList>

// Spans as one short line ("4+7 string, 13+10 comment") so tests compare and print them whole.
inline QString dump(const QList<SyntaxSpan>& spans) {
    QStringList parts;
    for (const SyntaxSpan& span : spans)
        parts.append(QStringLiteral("%1+%2 %3").arg(span.range.location).arg(span.range.length).arg(Tokens::name(span.token)));
    return parts.join(QStringLiteral(", "));
}
