#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace Cli {

// One option a subcommand accepts: a flag ("--bom") or an option with a value
// ("--language ID", also written "--language=ID").
struct Option {
    QString name;
    // What the value is, for the message when it is missing ("an id"); empty for a flag.
    QString value;
};

// The options and operands of one command line, parsed the same way for every subcommand:
// options may stand anywhere, "--" ends them, a repeated option keeps its last value.
class Arguments {
public:
    // The arguments, or the one problem that makes them wrong usage.
    static std::variant<Arguments, QString> parse(const QStringList& args, const QList<Option>& accepted);

    bool has(const QString& option) const { return values_.contains(option); }
    std::optional<QString> value(const QString& option) const;
    const QStringList& operands() const { return operands_; }

private:
    QHash<QString, QString> values_;
    QStringList operands_;
};

} // namespace Cli
