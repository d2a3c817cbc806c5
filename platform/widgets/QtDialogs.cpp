/*
 * Answers the Dialogs questions with Qt's own widgets. The modal ones build a dialog on the stack,
 * block in exec() and turn the outcome into an index, a path or a text, with -1 or an empty value
 * when the user cancels. The About, font and colour panels return at once instead. The font and
 * colour panels are created on first use and then reused, each with one stored connection that
 * leads to the latest callback.
 */
#include "platform/widgets/QtDialogs.h"

#include "platform/widgets/AboutPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon iconFor(Dialogs::AlertStyle style) {
    switch (style) {
    case Dialogs::AlertStyle::warning:
        return QMessageBox::Warning;
    case Dialogs::AlertStyle::critical:
        return QMessageBox::Critical;
    case Dialogs::AlertStyle::informational:
        break;
    }
    return QMessageBox::Information;
}

// Roles only steer the platform's button layout and the Escape key; the answer is the index.
QMessageBox::ButtonRole roleFor(const QString& title, qsizetype index) {
    // Position is tested before the title, so a first button accepts even when it is called
    // "Cancel".
    if (index == 0)
        return QMessageBox::AcceptRole;
    if (title == QLatin1String("Cancel"))
        return QMessageBox::RejectRole;
    // Three letters are enough to match "Don't Save" with a straight or a curly apostrophe.
    if (title.startsWith(QLatin1String("Don")))
        return QMessageBox::DestructiveRole;
    return QMessageBox::ActionRole;
}

// The message as the title, the informative text as the label; the first button accepts and the
// last cancels, as the question's buttons are given.
void prepare(QInputDialog& dialog, const QString& message, const QString& informative, const QStringList& buttons) {
    dialog.setWindowTitle(message);
    dialog.setLabelText(informative);
    // With a single title only the accepting button is renamed, and the cancel button keeps Qt's
    // text.
    if (!buttons.isEmpty())
        dialog.setOkButtonText(buttons.first());
    if (buttons.size() > 1)
        dialog.setCancelButtonText(buttons.last());
}
} // namespace

int QtDialogs::runAlert(const Alert& alert, QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(QApplication::applicationName());
    box.setIcon(iconFor(alert.style));
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    // Never empty from here on, which the calls to buttons.first() below depend on.
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    // Keeps the buttons in the order of the titles, because the box may arrange them differently
    // on screen.
    QList<QPushButton*> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i)
        buttons.append(box.addButton(titles[i], roleFor(titles[i], i)));
    box.setDefaultButton(buttons.first());
    // Escape and the window's close button need a button to stand for. "Cancel" is preferred, then
    // a lone button; in other cases the choice is left to Qt.
    if (const qsizetype cancel = titles.indexOf(QLatin1String("Cancel")); cancel >= 0)
        box.setEscapeButton(buttons[cancel]);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();
    // With the titles Save, Don't Save and Cancel, pressing Escape counts as Cancel and gives 2.
    // When no button was clicked the pointer is null, which is not in the list, so the result is
    // -1.
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

std::optional<QString> QtDialogs::runSavePanel(const SavePanel& panel, QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks about replacing a file itself, after checks that come before that question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!panel.directory.isEmpty())
        dialog.setDirectory(panel.directory);
    dialog.selectFile(panel.nameField);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QStringList QtDialogs::runOpenPanel(const OpenPanel& panel, QWidget* parent) {
    QFileDialog dialog(parent, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(panel.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!panel.nameFilters.isEmpty())
        dialog.setNameFilters(panel.nameFilters);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void QtDialogs::showAbout(const About& about, QWidget* parent) { AboutPanel::show(about, parent); }

std::optional<QString> QtDialogs::runTextInput(const TextInput& input, QWidget* parent) {
    QInputDialog dialog(parent);
    prepare(dialog, input.message, input.informative, input.buttons);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(input.text);
    // QInputDialog has no accessor for its line edit, so the field is looked up by type; if none
    // is found, only the fixed size is lost.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setFixedSize(180, 24);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<qsizetype> QtDialogs::runChoice(const Choice& choice, QWidget* parent) {
    // An empty list returns without asking, and items.first() below relies on that.
    if (choice.items.isEmpty())
        return std::nullopt;
    QInputDialog dialog(parent);
    prepare(dialog, choice.message, choice.informative, choice.buttons);
    // Giving the dialog items makes it show a combo box in place of the line edit, so this must
    // come before the lookup of the combo box.
    dialog.setComboBoxItems(choice.items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(choice.items.first());
    // Read again after exec() for the chosen index; it is still alive then, because the dialog
    // that owns it lives until the method returns.
    auto* popup = dialog.findChild<QComboBox*>();
    if (popup)
        popup->setFixedSize(380, 28);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The index, not the title, identifies the entry: titles may repeat.
    if (popup && popup->currentIndex() >= 0)
        return popup->currentIndex();
    // Reached only without a usable combo box index. The search by title finds the first of equal
    // entries: with A, B, A and the last one chosen it gives 0, where the index above gives 2.
    const qsizetype index = choice.items.indexOf(dialog.textValue());
    return index >= 0 ? std::optional<qsizetype>(index) : std::nullopt;
}

// Having no parent, the panels are not deleted by any other widget. For a panel that was never
// shown the pointer is null, and deleting null does nothing.
QtDialogs::~QtDialogs() {
    delete fontPanel_.data();
    delete colorPanel_.data();
}

// The panels have no parent, so they outlive any one window, and no buttons: every pick applies
// at once. Qt's own dialogs, because a desktop's native one may report only the final choice.
void QtDialogs::showFontPanel(const QFont& font, FontChanged changed, QWidget* parent) {
    Q_UNUSED(parent);
    if (!fontPanel_) {
        fontPanel_ = new QFontDialog;
        fontPanel_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        fontPanel_->setWindowTitle(QStringLiteral("Fonts"));
    }
    // The old callback must go first, or setting the new font below would reach it as if the user
    // had picked that font. On the first call there is no connection and this does nothing.
    QObject::disconnect(fontTarget_);
    // Connected after the panel shows the font, which must not count as the user's pick.
    fontPanel_->setCurrentFont(font);
    // The panel is also the context object, so the connection ends with it. Until then, or until
    // the next call, the callback is kept, and whatever it captures by reference must live that
    // long.
    fontTarget_ = QObject::connect(fontPanel_, &QFontDialog::currentFontChanged, fontPanel_, std::move(changed));
    fontPanel_->show();
    fontPanel_->raise();
    fontPanel_->activateWindow();
}

void QtDialogs::showColorPanel(const QColor& color, ColorChanged changed, QWidget* parent) {
    Q_UNUSED(parent);
    if (!colorPanel_) {
        colorPanel_ = new QColorDialog;
        colorPanel_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        colorPanel_->setWindowTitle(QStringLiteral("Colors"));
    }
    // The order is the same as for the font panel: disconnect, set the colour, connect. Thus
    // neither the old callback nor the new one hears the initial colour.
    QObject::disconnect(colorTarget_);
    colorPanel_->setCurrentColor(color);
    colorTarget_ = QObject::connect(colorPanel_, &QColorDialog::currentColorChanged, colorPanel_, std::move(changed));
    colorPanel_->show();
    colorPanel_->raise();
    colorPanel_->activateWindow();
}
