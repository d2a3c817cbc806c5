/*
 * Checks that a rectangle survives being written as text and read back, and that parsing gives
 * either a whole rectangle or an empty optional. The table fixes the rounding, the optional spaces
 * and the input that is refused.
 */
#include "platform/RectText.h"

#include <QtTest>

class TestRectText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip() {
        for (const QRect& rect : {QRect(0, 0, 1050, 700), QRect(-1280, -20, 550, 320), QRect(3840, 2160, 1, 1)}) {
            QCOMPARE(RectText::parse(RectText::format(rect)), std::optional<QRect>(rect));
        }
        // The round trip would pass with any format that agrees with itself, so this fixes the
        // exact text.
        QCOMPARE(RectText::format(QRect(10, 20, 300, 400)), QString("{{10, 20}, {300, 400}}"));
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QRect>>("rect");
        // Each number is rounded on its own: 10.5 becomes 11, 20.25 becomes 20 and 400.75 becomes
        // 401.
        QTest::newRow("fractions are rounded") << "{{10.5, 20.25}, {300.0, 400.75}}" << std::optional(QRect(11, 20, 300, 401));
        QTest::newRow("no spaces") << "{{1,2},{3,4}}" << std::optional(QRect(1, 2, 3, 4));
        QTest::newRow("empty") << "" << std::optional<QRect>();
        QTest::newRow("missing pair") << "{{10, 20}}" << std::optional<QRect>();
        QTest::newRow("trailing text") << "{{1, 2}, {3, 4}} x" << std::optional<QRect>();
        QTest::newRow("zero width") << "{{1, 2}, {0, 4}}" << std::optional<QRect>();
        QTest::newRow("negative height") << "{{1, 2}, {3, -4}}" << std::optional<QRect>();
        // The height does not fit the 32-bit int of a QRect, so it is refused instead of wrapping.
        QTest::newRow("huge") << "{{1, 2}, {3, 99999999999}}" << std::optional<QRect>();
        QTest::newRow("words") << "{{a, b}, {c, d}}" << std::optional<QRect>();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(std::optional<QRect>, rect);
        QCOMPARE(RectText::parse(text), rect);
    }
};

QTEST_GUILESS_MAIN(TestRectText)
#include "tst_RectText.moc"
