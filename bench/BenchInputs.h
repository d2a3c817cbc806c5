/*
 * Supplies benchmarks with generated C text and with memory and clock readings. The text depends
 * on the requested size alone, so repeated runs measure the same input; the functions share no
 * state.
 */
#pragma once

// Inputs and readings shared by the editor benchmarks.

#include <QByteArray>
#include <QFile>
#include <ctime>
#include <random>

namespace BenchInputs {

// Deterministic C in the shape of ordinary sources: comments, strings, numbers, nesting.
inline QByteArray cSource(qsizetype size) {
    static const char* const names[] = {"buffer", "count", "index", "value", "node", "length", "state", "result"};
    // The fixed seed and the plain remainders give the same text with any standard library.
    // Adding, removing or reordering a draw changes the text after it.
    std::mt19937 random(7);
    QByteArray out = "#include <stdio.h>\n#include <stdlib.h>\n\n";
    int function = 0;
    while (out.size() < size) {
        const char* a = names[random() % 8];
        const char* b = names[random() % 8];
        out += "/* Computes the " + QByteArray(a) + " of a " + b + ".\n * Returns -1 on failure. */\n";
        out += "static int " + QByteArray(a) + "_" + QByteArray::number(function++) + "(const char *" + b +
               ", size_t n)\n{\n";
        const int lines = 4 + int(random() % 12);
        for (int i = 0; i < lines; ++i) {
            switch (random() % 5) {
            case 0: out += "    int " + QByteArray(a) + QByteArray::number(i) + " = " + QByteArray::number(random() % 4096) + ";\n"; break;
            case 1: out += "    if (" + QByteArray(b) + "[n - 1] == '\\n') {\n        return 0x" + QByteArray::number(int(random() % 255), 16) + ";\n    }\n"; break;
            case 2: out += "    printf(\"%s: %d\\n\", \"" + QByteArray(a) + "\", (int)n); // trace\n"; break;
            case 3: out += "    for (size_t i = 0; i < n; ++i)\n        " + QByteArray(a) + "[i] = " + b + "[i] * 2.5f;\n"; break;
            default: out += "    n = strlen(" + QByteArray(b) + ") + sizeof(struct " + a + ");\n"; break;
            }
        }
        out += "    return -1;\n}\n\n";
    }
    // The loop adds whole functions and can overshoot, so the text is cut back to the last line
    // end within size, possibly inside a function. Sizes 1 to 18 give nothing, since the first
    // line end is the 19th byte.
    out.truncate(out.lastIndexOf('\n', size - 1) + 1);
    return out;
}

// The process's high-water mark of resident memory, in KiB.
inline long highWaterKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:  1234 kB" loses its six-character label, then its first field gives
    // 1234.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A clock's reading in ms: CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID, CLOCK_BOOTTIME, ...
inline double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds combine with the fraction kept: 2 s and 500,000 ns give 2000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace BenchInputs
