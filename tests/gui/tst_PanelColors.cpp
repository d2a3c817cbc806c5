#include "DocumentFixture.h"

#include "main/ElidedLabel.h"
#include "main/PanelColors.h"
#include "main/ReloadBar.h"
#include "platform/widgets/WindowFrame.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

// What the panels around the text look like as painted, in a light and in dark editor settings:
// the text view, its gutter and the folded preview take the theme's colours, and every panel
// (find panel, folded-preview banner, reload bar, status line) stays readable.
class PanelReadability : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void panelsStayReadable_data();
    void panelsStayReadable();

private:
    static QColor dominant(const QImage& image, const QRect& rect) {
        QHash<QRgb, int> counts;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[image.pixel(x, y)];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most)
                most = it.value(), best = it.key();
        return QColor(best);
    }
    // The strongest contrast of any pixel in the area against the area's background: for an area
    // holding only text, the contrast of the text as painted.
    static double textContrast(const QImage& image, const QRect& rect) {
        const QColor background = dominant(image, rect);
        double best = 1;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                best = std::max(best, PanelColors::contrast(QColor(image.pixel(x, y)), background));
        return best;
    }
    // The part of a control that holds its text, without frames and indicators.
    static QRect textArea(QWidget* widget) {
        QStyleOptionButton option;
        option.initFrom(widget);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            option.text = box->text();
            return widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            option.text = button->text();
            return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).adjusted(2, 2, -2, -2);
        }
        return widget->contentsRect();
    }

    std::unique_ptr<DocumentFixture> fixture;
};

void PanelReadability::panelsStayReadable_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("darkEditor");
    QTest::newRow("light") << "Classic" << false;
    QTest::newRow("dark editor") << "Classic" << true;
    QTest::newRow("dark theme") << "Midnight" << false;
}

void PanelReadability::panelsStayReadable() {
    QFETCH(QString, theme);
    QFETCH(bool, darkEditor);
    Preferences::shared().setValue("syntaxTheme", theme);
    Preferences::shared().setValue("darkEditor", darkEditor);
    const bool dark = theme != "Classic" || darkEditor;

    const QString path = fixture->path("panels.c");
    DocumentFixture::write(path, "int main(void) {\n    if (1) {\n        return 0;\n    }\n}\n");
    EditorWindow* window = fixture->open(path);
    auto* frame = new WindowFrame;
    frame->addPage(window->page());
    frame->resize(900, 600);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    // All three panels at once: the find panel, the folded preview, the reload bar.
    window->showSearch();
    window->findBar()->query()->setText("return");
    window->fold(true);
    QVERIFY(window->isFolded());
    DocumentFixture::write(path, "changed on disk\n");
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window->page(), &activation);
    auto* bar = window->page()->findChild<ReloadBar*>();
    QVERIFY(bar->isVisible());
    QTest::qWait(50);

    const QImage shot = frame->grab().toImage();
    const auto place = [frame](QWidget* widget, QRect area) {
        return area.translated(widget->mapTo(frame, QPoint(0, 0))) & frame->rect();
    };

    QList<QWidget*> texts;
    texts << window->findBar()->caseBox() << window->findBar()->regexBox() << window->status();
    for (QWidget* panel : {static_cast<QWidget*>(window->findBar()), static_cast<QWidget*>(window->foldedPreview()), static_cast<QWidget*>(bar)})
        for (QWidget* child : panel->findChildren<QWidget*>())
            if ((qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child)) && child->isVisible())
                texts << child;
    QVERIFY(texts.size() >= 12);
    for (QWidget* widget : texts) {
        const QString name = qobject_cast<QAbstractButton*>(widget) ? qobject_cast<QAbstractButton*>(widget)->text()
                                                                    : qobject_cast<QLabel*>(widget)->text().left(30);
        const double contrast = textContrast(shot, place(widget, textArea(widget)));
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1: contrast %2").arg(name).arg(contrast)));
    }

    // Buttons look like the panel they sit on, not like the dark text view.
    const QColor panel = dominant(shot, place(window->findBar(), window->findBar()->rect()));
    for (QPushButton* button : window->findBar()->findChildren<QPushButton*>()) {
        const QColor face = dominant(shot, place(button, textArea(button)));
        QVERIFY2(std::abs(face.lightnessF() - panel.lightnessF()) < 0.3, qPrintable(button->text()));
    }

    // The text itself follows the theme: dark settings darken the preview and the gutter.
    const QColor preview = dominant(shot, place(window->foldedPreview()->textView()->viewport(), window->foldedPreview()->textView()->viewport()->rect()));
    QCOMPARE(preview.lightnessF() < 0.35, dark);
    window->unfold();
    const QImage unfolded = frame->grab().toImage();
    const QColor text = dominant(unfolded, place(window->codeView()->viewport(), window->codeView()->viewport()->rect()));
    QCOMPARE(text.lightnessF() < 0.35, dark);

    window->page()->setParent(nullptr);
    delete frame;
}

QTEST_MAIN(PanelReadability)
#include "tst_PanelColors.moc"
