#pragma once

#include <QtGlobal>

// The transcoding loops behind TextFile: one pass each, validating, converting and handling line
// breaks at once; ASCII runs go 16 bytes at a time.
namespace Utf8Codec {

struct Decoded {
    bool valid = false;     // false on a NUL byte or anything that is not well-formed UTF-8
    qsizetype length = 0;   // UTF-16 units written
    bool sawCRLF = false;   // a CR immediately followed by LF
    bool sawLoneCR = false; // a CR not followed by LF
};

// Strict UTF-8 (no overlong forms, surrogates, values above U+10FFFF, truncated or stray
// continuation bytes) to UTF-16, every CRLF and every remaining CR written as one LF.
// `out` must have room for `size` units; nothing is read outside [in, in + size).
Decoded decode(const char* in, qsizetype size, char16_t* out);

// UTF-16 to UTF-8 with every LF written as `newline` (1 or 2 bytes); an unpaired surrogate
// becomes U+FFFD. `out` must have room for 3 bytes per unit. Returns the bytes written.
qsizetype encode(const char16_t* in, qsizetype size, const char* newline, int newlineSize, char* out);

} // namespace Utf8Codec
