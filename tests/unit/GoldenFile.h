#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// Golden files: a reference beside each fixture input, compared whole. On a difference the
// failure shows `diff -u reference actual`; with KELPAD_REFRESH_FIXTURES=1 set, the reference
// is rewritten instead (tools/refresh-fixtures.sh), to be reviewed with `git diff`.
namespace Golden {

inline bool refreshing() { return qEnvironmentVariableIntValue("KELPAD_REFRESH_FIXTURES") == 1; }

inline QString read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Empty when `actual` equals the reference at `path`, else the unified diff (or why it failed).
inline QString difference(const QString& path, const QString& actual) {
    if (refreshing()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + path;
        file.write(actual.toUtf8());
        return QString();
    }
    if (QFile::exists(path) && read(path) == actual)
        return QString();
    QTemporaryDir dir;
    const QString actualPath = dir.filePath(QFileInfo(path).fileName() + QStringLiteral(".actual"));
    QFile out(actualPath);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + actualPath;
    out.write(actual.toUtf8());
    out.close();
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QFile::exists(path) ? path : QStringLiteral("/dev/null"),
                                        actualPath});
    diff.waitForFinished(30000);
    return QString::fromUtf8(diff.readAllStandardOutput()) +
           QStringLiteral("(run tools/refresh-fixtures.sh if the change is intended)");
}

} // namespace Golden

#define GOLDEN_COMPARE(path, actual)                                                                                  \
    do {                                                                                                              \
        const QString goldenDifference = Golden::difference((path), (actual));                                        \
        if (!goldenDifference.isEmpty())                                                                              \
            QFAIL(qPrintable(goldenDifference));                                                                      \
    } while (false)
