#pragma once

#include "platform/Log.h"

#include <QStringList>

// Captures log lines for the lifetime of one test.
class LogCapture {
public:
    LogCapture() { previous_ = Log::setSink([this](const QString& line) { lines.append(line); }); }
    ~LogCapture() { Log::setSink(previous_); }
    QStringList lines;

private:
    Log::Sink previous_;
};
