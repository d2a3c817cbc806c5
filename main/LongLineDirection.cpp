/*
 * Finds the direction of a long block's text once and writes it into the block's layout. settle()
 * asks rightToLeft() for the answer, and since the layout's direction is then no longer automatic,
 * a second call on the same layout returns early without reading the text.
 */
#include "main/LongLineDirection.h"

#include "main/LongLineFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

bool LongLineDirection::rightToLeft(QStringView text) {
    // Depth of open isolates; letters inside one are passed over. A right-to-left isolate holding
    // Hebrew, closed and followed by "a", gives false.
    int isolates = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            // Of ASCII only the letters have a strong direction, and it is left to right.
            if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && isolates == 0)
                return false;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // A surrogate without its other half stands for a replacement character, a neutral one.
            if (!QChar::isHighSurrogate(c) || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                continue;
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
            ++isolates;
            break;
        case QChar::DirPDI:
            // A closing mark without an opening one is ignored, which keeps the depth from going
            // below zero.
            if (isolates > 0)
                --isolates;
            break;
        case QChar::DirL:
            if (isolates == 0)
                return false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void LongLineDirection::settle(const QTextBlock& block, bool layOut) {
    if (!block.isValid() || block.length() < LongLineFormats::longFrom)
        return;
    QTextLayout* layout = block.layout();
    // Asked for its rectangle, the document's layout lays the block out, which gives it lines.
    if (layOut && layout && layout->lineCount() == 0 && block.document()->documentLayout())
        block.document()->documentLayout()->blockBoundingRect(block);
    if (!layout || layout->lineCount() == 0 || layout->textOption().textDirection() != Qt::LayoutDirectionAuto)
        return;
    QTextOption option = layout->textOption();
    option.setTextDirection(rightToLeft(block.text()) ? Qt::RightToLeft : Qt::LeftToRight);
    layout->setTextOption(option);
}
