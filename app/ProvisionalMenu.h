#pragma once

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

class AppDelegate;
class QMenu;

// The menu bar until the full one exists: the File, Edit and Window commands with their usual
// keys, shown by every frame. Document commands go to the current document.
class ProvisionalMenu : public QObject {
    Q_OBJECT
public:
    explicit ProvisionalMenu(AppDelegate* app);
    ~ProvisionalMenu() override;

    QList<QMenu*> menus() const;

private:
    std::vector<std::unique_ptr<QMenu>> menus_;
};
