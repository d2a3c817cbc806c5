#pragma once

#include <QStringList>

// What a language changes in the editing rules: Return, Tab and completion. The language
// catalogue and imported definitions supply it (Language::editing()); the rules know no ids.
struct EditingStyle {
    // Return after a line ending in ":" indents one level deeper, as after "{".
    bool indentAfterColon = false;
    // Tab inserts a tab character instead of spaces.
    bool hardTabs = false;
    // Completion matches the fragment ignoring case.
    bool ignoresCase = false;
    // Offered by completion after the document's own words.
    QStringList keywords;
};
