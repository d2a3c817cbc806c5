#include "text/TextFile.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

// Provisional: shows the first file's decoded text until the editor window exists.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelpad"));
    QPlainTextEdit view;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        QFile file(arg);
        if (file.open(QIODevice::ReadOnly)) {
            const auto decoded = TextFile::decode(file.readAll());
            if (decoded.ok())
                view.setPlainText(decoded->text);
        }
        break;
    }
    view.resize(800, 600);
    view.show();
    return app.exec();
}
