#include "cli/Command.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
QList<const CliCommand*>& registry() {
    static QList<const CliCommand*> commands;
    return commands;
}

int printHelp(FILE* stream) {
    QString text = QStringLiteral("usage: kelpad-cli SUBCOMMAND [OPTIONS] ...\n\nsubcommands:\n");
    for (const CliCommand* command : registry())
        text += QStringLiteral("  ") + command->usage + QLatin1Char('\n');
    text += QStringLiteral("\n'kelpad-cli SUBCOMMAND --help' describes one subcommand.\n");
    std::fputs(text.toUtf8().constData(), stream);
    return stream == stdout ? 0 : 2;
}
} // namespace

CliCommand::CliCommand(const char* commandName, const char* commandUsage, Run commandRun)
    : name(QString::fromUtf8(commandName)), usage(QString::fromUtf8(commandUsage)), run(std::move(commandRun)) {
    registry().append(this);
}

const QList<const CliCommand*>& CliCommand::all() { return registry(); }

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelpad"));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return printHelp(stderr);
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return printHelp(stdout);
    for (const CliCommand* command : registry()) {
        if (command->name != args.first())
            continue;
        const QStringList rest = args.mid(1);
        if (rest.contains(QLatin1String("--help"))) {
            Cli::out(QStringLiteral("usage: kelpad-cli ") + command->usage + QLatin1Char('\n'));
            return 0;
        }
        return command->run(rest);
    }
    Cli::err(QStringLiteral("kelpad-cli: unknown subcommand '%1' (try 'kelpad-cli --help')\n").arg(args.first()));
    return 2;
}
