/*
 * Sorts the words after a subcommand's name into option values and operands, in one pass from left
 * to right that stops at the first problem. Later lookups read what that pass stored.
 */
#include "cli/Arguments.h"

#include <algorithm>

std::variant<Cli::Arguments, QString> Cli::Arguments::parse(const QStringList& args, const QList<Option>& accepted) {
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--")) {
            parsed.operands_ += args.mid(i + 1);
            break;
        }
        // One dash doesn't make an option, so "-x" and "-" count as operands.
        if (!arg.startsWith(QLatin1String("--"))) {
            parsed.operands_.append(arg);
            continue;
        }
        // Only the first "=" splits, so "--replace=a=b" has the value "a=b".
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        const auto option = std::find_if(accepted.begin(), accepted.end(),
                                         [&](const Option& candidate) { return candidate.name == name; });
        if (option == accepted.end())
            return QStringLiteral("unknown option ") + name;
        if (option->value.isEmpty()) {
            if (equals >= 0)
                return QStringLiteral("%1 takes no value").arg(name);
            // A flag is stored with a null value, so that has() finds its key.
            parsed.values_.insert(name, QString());
        } else if (equals >= 0) {
            parsed.values_.insert(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like: "--replace --case" makes "--case" the
            // template.
            parsed.values_.insert(name, args[++i]);
        } else {
            return QStringLiteral("%1 needs %2").arg(name, option->value);
        }
    }
    return parsed;
}

std::optional<QString> Cli::Arguments::value(const QString& option) const {
    const auto it = values_.constFind(option);
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}
