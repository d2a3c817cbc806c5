#include "app/AppDelegate.h"
#include "platform/LargeBlocks.h"
#include "platform/widgets/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

int main(int argc, char** argv) {
    LargeBlocks::keepApart();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelpad"));
    QApplication::setDesktopFileName(QStringLiteral("net.ostbrook.Kelpad"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kelpad.svg")));
    // The delegate decides: it quits once the last document's window has gone.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = application.arguments().mid(1);
    SingleInstance instance;
    // The desktop entry's "New Window" action; a fresh instance opens one anyway.
    const bool newWindow = arguments.contains(QLatin1String("--new-window"));
    if (instance.start(AppDelegate::fileArguments(arguments), newWindow) == SingleInstance::Outcome::handedOver)
        return 0;

    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate, &AppDelegate::openHandedOver);
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::applicationShouldHandleReopen);
    QObject::connect(&instance, &SingleInstance::newWindowRequested, &delegate, &AppDelegate::newWindow);
    // Logging out asks the same questions as quitting.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager& session) {
        if (session.allowsInteraction() && !delegate.applicationShouldTerminate())
            session.cancel();
    });
    delegate.applicationDidFinishLaunching(arguments);
    application.exec();
    return 0;
}
