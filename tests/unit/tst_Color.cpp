/*
 * Pins down how Color turns floating-point components into packed 0xRRGGBB values and back, how
 * its colour space takes part in comparison, and how it converts to and from QColor. Only
 * truncatedRGB is driven by a table; the other slots stand alone, and none shares state with
 * another.
 */
#include "ColorPrinting.h"

#include <QtTest>

class TestColor : public QObject {
    Q_OBJECT
private slots:
    void truncatedRGB_data() {
        QTest::addColumn<Color>("color");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("half truncates down") << Color::sRGB(1.0, 0.5, 0.0) << quint32(0xFF7F00);
        // 0.999 times 255 is about 254.7 and is cut to 254 (0xFE), not rounded up.
        QTest::newRow("out of range clamps") << Color::sRGB(-0.2, 1.3, 0.999) << quint32(0x00FFFE);
        QTest::newRow("not a number is zero") << Color::sRGB(qQNaN(), 1, 1) << quint32(0x00FFFF);
        QTest::newRow("calibrated keeps its components") << Color::calibrated(1.0, 0.5, 0.0) << quint32(0xFF7F00);
    }

    void truncatedRGB() {
        QFETCH(Color, color);
        QFETCH(quint32, expected);
        QCOMPARE(color.truncatedRGB(), expected);
    }

    // A stored colour read back and stored again must not drift by one step.
    void everyChannelValueRoundTrips() {
        for (quint32 v = 0; v < 256; ++v) {
            // Green runs against red and blue, so mixing it up with either would show: v = 1 gives
            // 0x01FE01.
            const quint32 packed = (v << 16) | ((255 - v) << 8) | v;
            QCOMPARE(Color::packed(packed).truncatedRGB(), packed);
            QCOMPARE(Color::fromQColor(Color::packed(packed).toQColor())->truncatedRGB(), packed);
        }
    }

    void spaceIsKept() {
        QCOMPARE(Color::packed(0x123456, Color::Space::calibratedRGB).space, Color::Space::calibratedRGB);
        QVERIFY(Color::packed(0x123456, Color::Space::calibratedRGB) != Color::packed(0x123456));
        QCOMPARE(Color::calibratedWhite(0.25), Color::calibrated(0.25, 0.25, 0.25, 1.0));
        QCOMPARE(Color::calibrated(0.2, 0.4, 0.6).toSRGB(), Color::sRGB(0.2, 0.4, 0.6));
    }

    void fromQColor() {
        QVERIFY(!Color::fromQColor(QColor()).has_value());
        const auto hsv = Color::fromQColor(QColor::fromHsv(0, 255, 255));
        // QVERIFY leaves the slot when it fails, so the optional is read below only when it holds
        // a colour.
        QVERIFY(hsv.has_value());
        QCOMPARE(hsv->space, Color::Space::sRGB);
        QCOMPARE(hsv->truncatedRGB(), quint32(0xFF0000));
    }
};

QTEST_GUILESS_MAIN(TestColor)
#include "tst_Color.moc"
