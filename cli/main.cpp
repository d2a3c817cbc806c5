/*
 * Finds the subcommand named by the first argument and runs it. Commands add themselves to one
 * registry as their static objects are constructed, and both help and lookup walk that list. A
 * command line then passes the help check, option parsing and the operand count, in that order,
 * before run sees it.
 */
#include "cli/Command.h"
#include "platform/EngineHeap.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {
// A static inside the function is created on first use, so it exists even when a command in
// another file is constructed before this file's globals.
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
    // Help that was asked for is a success; help shown because no subcommand was given is wrong
    // usage.
    return stream == stdout ? 0 : 2;
}

// Whether this run colours a text long enough for the engine's heap to matter: a colouring
// subcommand whose last argument names a file of at least half a megabyte.
bool coloursLongText(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "highlight") != 0 && std::strcmp(argv[1], "spans") != 0))
        return false;
    struct stat file {};
    // Folders, pipes and names that don't exist give false. The limit is 512 * 1024 = 524,288
    // bytes.
    return stat(argv[argc - 1], &file) == 0 && S_ISREG(file.st_mode) && file.st_size >= (512 << 10);
}

QString article(const QString& noun) {
    // Only capitals are tested, as the operand names are written in them: "IN" gets "an", "FILE"
    // gets "a".
    return QLatin1String("AEIOU").contains(noun.left(1)) ? QStringLiteral("an ") : QStringLiteral("a ");
}
} // namespace

CliCommand::CliCommand(Spec spec, Run commandRun)
    : name(QString::fromUtf8(spec.name)), usage(QString::fromUtf8(spec.usage)), summary(QString::fromUtf8(spec.summary)),
      options(std::move(spec.options)), operands(std::move(spec.operands)), optionalOperands(spec.optionalOperands),
      run(std::move(commandRun)) {
    // The registry keeps the address, so a command must stay in place for the whole run, as a
    // static object does.
    registry().append(this);
}

std::optional<QString> CliCommand::operandProblem(qsizetype given) const {
    const qsizetype most = operands.size();
    // With one operand that is optional, as in detect, 0 and 1 fit, and 2 gives "one path only".
    if (given <= most && given >= most - optionalOperands)
        return std::nullopt;
    if (most == 0)
        return QStringLiteral("takes no arguments");
    if (most == 1)
        return given == 0 ? QStringLiteral("no %1 given").arg(operands.first().toLower())
                          : QStringLiteral("one %1 only").arg(operands.first().toLower());
    QStringList named;
    for (const QString& operand : operands)
        named.append(article(operand) + operand);
    return QStringLiteral("needs ") + named.join(QStringLiteral(" and "));
}

const QList<const CliCommand*>& CliCommand::all() { return registry(); }

int main(int argc, char** argv) {
    // Comes before the Qt application is created; if the call returns, the run goes on as usual.
    if (coloursLongText(argc, argv))
        EngineHeap::restartWithLargePages(argv);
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
        // Asking for help wins over anything else on the line, up to a "--".
        const qsizetype optionsEnd = rest.indexOf(QStringLiteral("--"));
        if (rest.mid(0, optionsEnd < 0 ? rest.size() : optionsEnd).contains(QLatin1String("--help"))) {
            Cli::out(command->summary + QStringLiteral("\nusage: kelpad-cli ") + command->usage + QLatin1Char('\n'));
            return 0;
        }
        const auto parsed = Cli::Arguments::parse(rest, command->options);
        if (const QString* problem = std::get_if<QString>(&parsed))
            return Cli::usageError(*command, *problem);
        const Cli::Arguments& arguments = std::get<Cli::Arguments>(parsed);
        // This check is what lets the commands index operands() without testing its size.
        if (const std::optional<QString> problem = command->operandProblem(arguments.operands().size()))
            return Cli::usageError(*command, *problem);
        return command->run(arguments);
    }
    Cli::err(QStringLiteral("kelpad-cli: unknown subcommand '%1' (try 'kelpad-cli --help')\n").arg(args.first()));
    return 2;
}
