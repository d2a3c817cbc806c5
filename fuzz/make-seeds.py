#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/. The structured targets read their choices with
libFuzzer's FuzzedDataProvider, which takes numbers from the end of the input and strings from
its front; the helpers here lay seeds out that way. Run again after changing a target's layout."""
import hashlib
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def provider(front, numbers):
    """Front strings, then the number bytes in the order the target consumes them (a 16-bit number
    takes two, high byte first)."""
    return front + bytes(reversed(numbers))


def random_string(s):
    """A FuzzedDataProvider random-length string: backslashes doubled, ended by backslash + newline."""
    return s.replace(b"\\", b"\\\\") + b"\\\n"


# Codec: one case per rule of decoding and writing back.
codec = {
    "empty": b"",
    "mark-only": b"\xef\xbb\xbf",
    "two-marks": b"\xef\xbb\xbf\xef\xbb\xbfa",
    "crlf-lf-mixed": b"a\r\nb\nc",
    "cr-lf-mixed": b"a\rb\nc",
    "cr-crlf": b"a\r\r\nb",
    "lf-final": b"a\nb\n",
    "crlf-with-mark": b"\xef\xbb\xbfone\r\ntwo\r\n",
    "nul": b"a\x00b",
    "latin1": b"caf\xe9",
    "truncated": b"caf\xc3",
    "overlong": b"\xc0\xaf",
    "surrogate": b"\xed\xa0\x80",
    "above-max": b"\xf4\x90\x80\x80",
    "multilingual": "Grüße, 世界 😀 e\u0301\r\n".encode("utf-8"),
    "utf16le": "hi\n".encode("utf-16-le"),
}
for name, data in codec.items():
    write("TextFile", name, data)

# Imported definitions: the documented example, the smallest, and a few refusals.
with open(os.path.join(HERE, "..", "docs", "examples", "pony.json"), "rb") as f:
    write("CustomLanguage", "example", f.read())
write("CustomLanguage", "minimal", '{"name":"Mine","extensions":[],"keywords":[]}')
write("CustomLanguage", "same-name", '{"name":"alpha","extensions":["a"],"keywords":["x"],"filenames":null}')
write("CustomLanguage", "unpaired-block", '{"name":"B","extensions":[],"keywords":[],"blockCommentStart":"(*"}')
write("CustomLanguage", "built-in-name", '{"name":"Python","extensions":[],"keywords":[]}')
write("CustomLanguage", "wrong-type", '{"name":"W","extensions":"w","keywords":[]}')
write("CustomLanguage", "stored-list", '[{"name":"Gamma","extensions":[],"keywords":[]},{"name":"Delta","extensions":[],"keywords":[]}]')

# Preference files.
write("JsonPreferences", "every-type", """{
    "wordWrap": {"flag": true},
    "editorFontSize": {"real": 14.5},
    "activeLineColor": {"integer": 16777215},
    "big": {"integer": "9007199254740993"},
    "syntaxTheme": {"text": "Midnight"},
    "customLanguages": {"data": "W10="},
    "odd": {"real": "nan"},
    "future": {"colour": [1, 2, 3]}
}
""")
write("JsonPreferences", "damaged", '{"wordWrap": {"flag": tru')
write("JsonPreferences", "array", "[1, 2]")
write("JsonPreferences", "empty-object", "{}")

# Recently-used lists.
with open(os.path.join(HERE, "..", "tests", "fixtures", "recent", "others.xbel"), "rb") as f:
    write("XbelFile", "others", f.read())
write("XbelFile", "empty", """<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
</xbel>
""")
write("XbelFile", "no-namespaces", """<xbel version="1.0">
  <bookmark href="file:///tmp/a%20new%20file.txt" added="1700000000"><title>hand written</title></bookmark>
</xbel>
""")
write("XbelFile", "other-prefixes", """<?xml version="1.0"?>
<xbel xmlns:b="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:m="http://www.freedesktop.org/standards/shared-mime-info">
<bookmark href="file:///tmp/x.txt"><info><metadata><m:mime-type type="text/plain"/><b:applications><b:application name="Kelpad" exec="kelpad %u" modified="2026-01-01T00:00:00Z" count="2"/></b:applications></metadata></info></bookmark>
</xbel>
""")

# Outline, folds and preview: language index (see languageIds), UTF-8, no spans, no extra regions.
structure_ids = ["plain", "c", "swift", "markdown", "xml", "markup", "sql", "plsql", "python", "yaml"]
structure = {
    "c": ("c", "int main(void) {\n    if (x) {\n        y();\n    }\n}\nelse if (ready) {\n}\nconst handler = async (e) => {\n};\n- (void)viewDidLoad {\n@interface Foo : NSObject\n"),
    "swift": ("swift", "public static func load() {\n  return\n}\nprivate\nstatic\nfinal class Box<T> {\n}\n"),
    "markdown": ("markdown", "# A\ntext\n## B\n```\n# in code\n```\n# C\n####### no\n#no\n"),
    "xml": ("xml", "<?xml version='1.0'?>\n<a href='x'>\n  <b/>\n</a>\n"),
    "sql": ("sql", "CREATE OR REPLACE VIEW sales.summary AS\n  select 1;\n\n\n  create table t (\n  x int);\n"),
    "python": ("python", "def f():\n    if x:\n        y()\n\nz = {\n    1: 2,\n}\n\tclass T:\n\t\tpass\n"),
    "yaml": ("yaml", "a:\n  b: 1\n  c: 2\nd: 3\n"),
}
for name, (language, text) in structure.items():
    write("CodeStructure", name, provider(text.encode("utf-8"), [structure_ids.index(language), 0, 0, 0]))
# A quoted brace: one string span over the "{" of line 0, given as location 5, length 1.
quoted = b'x = "{";\nf {\n}\n'
write("CodeStructure", "quoted-brace", provider(quoted, [1, 0, 1, 0, 5, 0, 1, 1, 0]))

# Imported-language spans: keywords, line comment, block comment, case flag, then the text.
def definition(keywords, line, block, case, text):
    front = b"".join(random_string(k) for k in keywords)
    numbers = [len(keywords)]
    for value in (line, block[0] if block else None, block[1] if block else None):
        numbers.append(1 if value is not None else 0)
        if value is not None:
            front += random_string(value)
    numbers += [1, case] if case is not None else [0]
    return provider(front + text, numbers)

write("CustomSpans", "hash-comment", definition([b"if", b"else"], b"#", None, None, b"x = 'a # b' # if 0x1F\n"))
write("CustomSpans", "block", definition([b"std", b"std::move"], b"//", (b"/*", b"*/"), 0, b"std::move(x) /* open\nstill\n"))
write("CustomSpans", "case", definition([b"begin", b"end"], b"--", (b"(*", b"*)"), 1, b'BEGIN "s\\"t" 1.5 1.x x1 0XFF end'))
write("CustomSpans", "metacharacters", definition([b"a+b", b"$x", b"(?i)", b"\\Q"], b"[", (b"\\E", b"|"), 0, b"a+b $x (?i) \\Q [rest\n\\E body |"))

# Script results: random elements in both forms.
rng = random.Random(7)
for i in range(4):
    write("ScriptToken", "random-%d" % i, bytes(rng.randrange(256) for _ in range(96)))
