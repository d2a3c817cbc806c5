#pragma once

#include <QString>
#include <memory>
#include <optional>

// A set of code points written in ICU set syntax ("[\\p{L}\\p{N}_]"), with the members a
// case-insensitive expression adds to it when asked: the same answers the set gives inside a
// regular expression compiled with or without that option.
class CharacterSet {
public:
    static std::optional<CharacterSet> compile(const QString& pattern, bool caseInsensitive);
    ~CharacterSet();
    CharacterSet(CharacterSet&&) noexcept;
    CharacterSet& operator=(CharacterSet&&) noexcept;

    bool contains(char32_t codePoint) const {
        return codePoint < 128 ? ascii_[codePoint] : containsBeyondAscii(codePoint);
    }

private:
    struct Set;
    explicit CharacterSet(std::unique_ptr<Set> set);
    bool containsBeyondAscii(char32_t codePoint) const;
    std::unique_ptr<Set> set_;
    bool ascii_[128] = {};
};
