// Any text as the desktop's recently-used list: a file that parses keeps its text exactly, its
// recorded offsets point at its own elements, and recording or forgetting a use leaves a file
// that still parses and shows the change.
#include "fuzz/FuzzSupport.h"
#include "platform/XbelFile.h"

#include <QTimeZone>
#include <climits>
#include <QUrl>

namespace {
const QString app = QStringLiteral("Kelpad");

void checkOffsets(const XbelFile& file) {
    const qsizetype n = file.text().size();
    for (const XbelFile::Bookmark& b : file.bookmarks()) {
        FUZZ_CHECK(0 <= b.start && b.start < b.tagEnd && b.tagEnd <= b.end && b.end <= n);
        FUZZ_CHECK(file.text()[b.start] == QLatin1Char('<'));
        FUZZ_CHECK(b.applicationsEnd < 0 || (b.tagEnd <= b.applicationsEnd && b.applicationsEnd < b.end));
        for (const XbelFile::Application& a : b.applications) {
            FUZZ_CHECK(b.tagEnd <= a.start && a.start < b.end);
            FUZZ_CHECK(a.end == 0 || (a.start < a.end && a.end <= b.end));
        }
    }
}

void checkUse(XbelFile file, const QString& path) {
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
    const qsizetype before = file.find(path);
    qint64 count = 0;
    // A bookmark without an applications list is rewritten as Kelpad's own.
    bool rewritten = false;
    if (before >= 0) {
        rewritten = file.bookmarks()[before].applicationsEnd < 0;
        if (const XbelFile::Application* own = file.bookmarks()[before].application(app))
            count = own->count;
    }
    file.use(path, QStringLiteral("text/plain"), app, QStringLiteral("kelpad %u"), now);
    const std::optional<XbelFile> reread = XbelFile::parse(file.text());
    FUZZ_CHECK(reread.has_value(), file.text());
    checkOffsets(*reread);
    const qsizetype index = reread->find(path);
    FUZZ_CHECK(index >= 0, file.text());
    const XbelFile::Application* own = reread->bookmarks()[index].application(app);
    FUZZ_CHECK(own, file.text());
    FUZZ_CHECK(own->modified == now);
    FUZZ_CHECK(own->count == (rewritten ? 1 : std::min<qint64>(count + 1, INT_MAX)), QString::number(own->count));

    // Only a path held by one bookmark has a single answer to "is it still recorded?".
    qsizetype holders = 0;
    for (const XbelFile::Bookmark& b : reread->bookmarks())
        holders += QUrl(b.href).isLocalFile() && QUrl(b.href).toLocalFile() == path;
    // Forgetting takes Kelpad's first record; a hand-made list may hold several.
    const QList<XbelFile::Application>& records = reread->bookmarks()[index].applications;
    if (holders != 1 || std::count_if(records.begin(), records.end(), [](const auto& a) { return a.name == app; }) != 1)
        return;

    XbelFile forgotten = *reread;
    forgotten.forget(index, app);
    const std::optional<XbelFile> after = XbelFile::parse(forgotten.text());
    FUZZ_CHECK(after.has_value(), forgotten.text());
    const qsizetype left = after->find(path);
    FUZZ_CHECK(left < 0 || !after->bookmarks()[left].application(app), forgotten.text());
}

// Characters XML does not allow anywhere; Qt's reader lets some through (NUL in a name), and a
// list holding them was never written by a desktop.
bool hasNonXmlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<XbelFile> file = XbelFile::parse(text);
    // Bytes that are not UTF-8 make the list damaged before it is parsed; it is never edited.
    if (!file || hasNonXmlCharacter(text) || text.toUtf8() != fuzzBytes(data, size))
        return 0;
    FUZZ_CHECK(file->text() == text);
    checkOffsets(*file);
    checkUse(*file, QStringLiteral("/tmp/a new file.txt"));
    for (const XbelFile::Bookmark& bookmark : file->bookmarks()) {
        const QUrl url(bookmark.href);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            checkUse(*file, url.toLocalFile());
            break;
        }
    }
    return 0;
}
