#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The notice above the text that the document's file changed or was deleted on disk, with the
// user's two answers. It only shows and asks; the window decides what happens.
class ReloadBar : public QWidget {
    Q_OBJECT
public:
    enum class Change { changed, deleted };

    explicit ReloadBar(QWidget* parent = nullptr);

    // Shows the notice for this change ("Reload" only where there is something to reload).
    void showChange(Change change);
    QString message() const;

signals:
    void reloadClicked();
    void keepClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* message_;
    QPushButton* reload_;
};
