#pragma once

#include <QStringView>
#include <optional>

namespace LineNumberInput {
// A whole decimal integer as typed in "Go to Line": an optional + or - and at least one ASCII
// digit, nothing else (no spaces); none when it does not parse or does not fit 64 bits.
std::optional<qint64> parse(QStringView text);
} // namespace LineNumberInput
