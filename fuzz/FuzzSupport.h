#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A property a fuzz target asserts: on failure it prints what broke and aborts, so libFuzzer
// keeps the input that showed it.
#define FUZZ_CHECK(condition, ...)                                                                      \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);      \
            fuzzShowDetail(__VA_ARGS__);                                                                \
            std::abort();                                                                               \
        }                                                                                               \
    } while (false)

inline void fuzzShowDetail() {}
inline void fuzzShowDetail(const QString& detail) {
    std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input read as UTF-16 code units (an odd last byte is dropped), so lone surrogates and
// every other unit a QString can hold reach the code under test.
inline QString fuzzUtf16(const uint8_t* data, size_t size) {
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    if (!text.isEmpty())
        std::memcpy(text.data(), data, size_t(text.size()) * 2);
    return text;
}
