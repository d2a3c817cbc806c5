#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Every modal question Kelpad asks goes through here, so tests answer them from a script
// (a test double under tests/support) while the application shows real Qt dialogs (QtDialogs).
class Dialogs {
public:
    virtual ~Dialogs() = default;

    enum class AlertStyle { informational, warning, critical };
    struct Alert {
        QString message;
        QString informative;
        QStringList buttons; // in order; the first is the default. Empty means one "OK".
        AlertStyle style = AlertStyle::informational;
    };
    // The index of the chosen button (0 = first), or -1 when dismissed without one.
    virtual int runAlert(const Alert& alert, QWidget* parent) = 0;

    struct SavePanel {
        QString nameField;
        QString directory; // empty: left unset
    };
    // The chosen path, or none when cancelled. The panel never asks whether an existing file may
    // be replaced: that question is the caller's.
    virtual std::optional<QString> runSavePanel(const SavePanel& panel, QWidget* parent) = 0;

    struct OpenPanel {
        bool multiple = true;
        QStringList nameFilters; // e.g. "JSON files (*.json)"; empty: any file
        QString title;
    };
    // The chosen paths; empty when cancelled.
    virtual QStringList runOpenPanel(const OpenPanel& panel, QWidget* parent) = 0;

    struct About {
        QString name;
        QString version;
        QString icon; // a resource path
        // Shown centred: the credits line, then the link on a line of its own.
        QString credits;
        QString linkText;
        QString linkUrl;
    };
    // Shows the application's About panel without waiting for it to be closed.
    virtual void showAbout(const About& about, QWidget* parent) = 0;
    struct TextInput {
        QString message;
        QString informative;
        QString text; // pre-filled, selected and focused
        QStringList buttons; // the first accepts (the default), the last cancels
    };
    // The field's text when the first button was chosen; none otherwise.
    virtual std::optional<QString> runTextInput(const TextInput& input, QWidget* parent) = 0;

    struct Choice {
        QString message;
        QString informative;
        QStringList items; // one pop-up entry each, the first selected initially
        QStringList buttons; // the first accepts (the default), the last cancels
    };
    // The index of the chosen item when the first button was chosen; none otherwise.
    virtual std::optional<qsizetype> runChoice(const Choice& choice, QWidget* parent) = 0;

    // The shared font and colour panels: non-modal, one of each, kept alive once shown. Showing
    // a panel again re-targets it: only the latest `changed` hears the user's picks, each one as
    // it is made.
    using FontChanged = std::function<void(const QFont&)>;
    using ColorChanged = std::function<void(const QColor&)>;
    virtual void showFontPanel(const QFont& font, FontChanged changed, QWidget* parent) = 0;
    virtual void showColorPanel(const QColor& color, ColorChanged changed, QWidget* parent) = 0;

    static Dialogs& shared();
    // Replaces the shared implementation; returns the previous one. Null restores QtDialogs.
    static std::unique_ptr<Dialogs> setShared(std::unique_ptr<Dialogs> dialogs);
};
