#pragma once

#include <QString>
#include <functional>

// The system log: one line to stderr and to syslog. Tests capture lines through a sink.
namespace Log {
void write(const QString& line);

using Sink = std::function<void(const QString&)>;
// Replaces where lines go until reset with an empty sink; returns the previous sink.
Sink setSink(Sink sink);
} // namespace Log
