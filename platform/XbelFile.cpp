/*
 * Edits a desktop bookmark file as text: parse walks the XML once and records the character
 * offsets of bookmarks, start tags, applications lists and application records, and the edits
 * replace the text between such offsets. Each successful splice parses the whole new text and
 * replaces the object's state with the result, so offsets, indexes and references taken earlier
 * are stale afterwards. That is why use copies the bookmark it renews and works from the back of
 * the text to the front.
 */
#include "platform/XbelFile.h"

#include <algorithm>
#include <climits>

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
const QString bookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString mimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

QString escaped(const QString& value) { return value.toHtmlEscaped(); }

// The prefix as the file writes it: "b:applications" gives "b", and a name without a colon, as
// under a default namespace, gives an empty string.
QString prefixOf(const QXmlStreamReader& xml) {
    const QStringView qualified = xml.qualifiedName();
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualified.left(colon).toString();
}

// Widens a range to the start of its line when only indentation precedes it, so removing an
// element leaves no blank line behind.
qsizetype lineStart(const QString& text, qsizetype at) {
    qsizetype i = at;
    while (i > 0 && (text[i - 1] == QLatin1Char(' ') || text[i - 1] == QLatin1Char('\t')))
        --i;
    // Returns the position of the line break itself, so that it is removed along with the
    // indentation. In "a\n  <b/>" the tag starts at 4, the loop stops at 2 and the result is 1.
    // When other text precedes the tag, or no line break does, the offset comes back unchanged.
    return i > 0 && text[i - 1] == QLatin1Char('\n') ? i - 1 : at;
}
} // namespace

// The pointer leads into this bookmark's own list, so it lasts only as long as that list is
// unchanged. Of several records with the same name the first is found.
const XbelFile::Application* XbelFile::Bookmark::application(const QString& name) const {
    for (const Application& app : applications)
        if (app.name == name)
            return &app;
    return nullptr;
}

// Compares qualified names, so a prefix is part of the name. A missing attribute and one with an
// empty value both give an empty string.
QString XbelFile::Bookmark::attribute(const QString& name) const {
    for (const auto& [key, value] : attributes)
        if (key == name)
            return value;
    return {};
}

std::optional<XbelFile> XbelFile::parse(const QString& text) {
    XbelFile file;
    file.text_ = text;
    QXmlStreamReader xml(text);
    // The number of open elements: 1 inside the root, 2 inside one of its direct children. Only
    // children at depth 2 count as bookmarks.
    int depth = 0;
    // The bookmark whose end tag has not been read yet; null between bookmarks, so that
    // application elements elsewhere are ignored.
    Bookmark* bookmark = nullptr;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The reader's offset is exact after a tag but runs ahead after text, so a tag's start is
        // found from its end: no '<' can occur inside a tag.
        const qsizetype tokenEnd = xml.characterOffset();
        const qsizetype tokenStart = tokenEnd > 0 ? text.lastIndexOf(QLatin1Char('<'), tokenEnd - 1) : 0;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                if (xml.name() != QLatin1String("xbel") || !xml.namespaceUri().isEmpty())
                    return std::nullopt;
                sawRoot = true;
                for (const QXmlStreamNamespaceDeclaration& declaration : xml.namespaceDeclarations()) {
                    if (declaration.namespaceUri() == bookmarkNamespace)
                        file.bookmarkPrefix_ = declaration.prefix().toString();
                    else if (declaration.namespaceUri() == mimeNamespace)
                        file.mimePrefix_ = declaration.prefix().toString();
                }
            } else if (depth == 2 && xml.name() == QLatin1String("bookmark") && xml.namespaceUri().isEmpty()) {
                Bookmark entry;
                entry.start = tokenStart;
                entry.tagEnd = tokenEnd;
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    entry.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
                entry.href = entry.attribute(QStringLiteral("href"));
                file.bookmarks_.append(entry);
                // The pointer stays valid while it is set: the list grows only at another start
                // tag at depth 2, which cannot come before this bookmark has closed and cleared
                // the pointer.
                bookmark = &file.bookmarks_.last();
            } else if (bookmark && xml.namespaceUri() == bookmarkNamespace && xml.name() == QLatin1String("application")) {
                Application app;
                app.name = xml.attributes().value(QLatin1String("name")).toString();
                app.modified = parseTime(xml.attributes().value(QLatin1String("modified")).toString());
                // A missing or unreadable count becomes 0, so the next use writes 1.
                app.count = xml.attributes().value(QLatin1String("count")).toInt();
                app.start = tokenStart;
                bookmark->applications.append(app);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (bookmark && xml.namespaceUri() == bookmarkNamespace) {
                // The list cannot be empty here: an element that ends while a bookmark is open
                // also started inside it, and its start tag added the record. A self-closing tag
                // is reported as a start and an end as well, so it passes through here too.
                if (xml.name() == QLatin1String("application"))
                    bookmark->applications.last().end = tokenEnd;
                else if (xml.name() == QLatin1String("applications")) {
                    bookmark->applicationsEnd = tokenStart;
                    bookmark->applicationsPrefix = prefixOf(xml);
                }
            }
            if (depth == 2 && bookmark) {
                bookmark->end = tokenEnd;
                bookmark = nullptr;
            }
            // The start of the root's end tag is where use inserts new bookmarks.
            if (depth == 1)
                file.rootEnd_ = tokenStart;
            --depth;
        }
    }
    // A self-closing root has no end tag to insert before.
    if (xml.hasError() || !sawRoot || !QStringView(text).mid(file.rootEnd_).startsWith(QLatin1String("</")))
        return std::nullopt;
    return file;
}

// The dereference relies on parse accepting this literal: the root must keep its namespace-free
// name and a separate end tag, since parse refuses a self-closing root.
XbelFile XbelFile::empty() {
    return *parse(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<xbel version=\"1.0\"\n"
                                 "      xmlns:bookmark=\"%1\"\n"
                                 "      xmlns:mime=\"%2\"\n"
                                 ">\n"
                                 "</xbel>\n")
                      .arg(bookmarkNamespace, mimeNamespace));
}

qsizetype XbelFile::find(const QString& path) const {
    for (qsizetype i = 0; i < bookmarks_.size(); ++i) {
        const QUrl url(bookmarks_[i].href);
        if (url.isLocalFile() && url.toLocalFile() == path)
            return i;
    }
    return -1;
}

// Takes one of three ways: a path without a bookmark gets a new one before the root's end tag, a
// bookmark without an applications list is replaced whole, and any other has its application
// record and then its start tag edited.
void XbelFile::use(const QString& path, const QString& mimeType, const QString& app, const QString& exec,
                   const QDateTime& now) {
    const QString time = timestamp(now);
    const qsizetype index = find(path);
    auto applicationElement = [&](const QString& prefix, int count) {
        const QString tag = prefix.isEmpty() ? QStringLiteral("application") : prefix + QStringLiteral(":application");
        return QStringLiteral("<%1 name=\"%2\" exec=\"%3\" modified=\"%4\" count=\"%5\"/>")
            .arg(tag, escaped(app), escaped(exec), time)
            .arg(count);
    };
    if (index < 0) {
        const QString href = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        splice(rootEnd_, rootEnd_,
               newBookmark(href, mimeType, applicationElement(newBookmarkPrefix(), 1), time, time) + QLatin1Char('\n'));
        return;
    }
    // A copy, because splice replaces bookmarks_: a reference would dangle after the first of the
    // two edits below.
    const Bookmark bookmark = bookmarks_[index];
    if (bookmark.applicationsEnd < 0) {
        // No applications list to join (a hand-written entry): Kelpad's own entry replaces it.
        QString added = bookmark.attribute(QStringLiteral("added"));
        if (parseTime(added).isNull())
            added = time;
        splice(bookmark.start, bookmark.end,
               newBookmark(bookmark.href, mimeType, applicationElement(newBookmarkPrefix(), 1), added, time));
        return;
    }
    // Later edits first, so the earlier offsets stay valid.
    if (const Application* own = bookmark.application(app))
        // Another program may have written any count; the largest one simply stays.
        splice(own->start, own->end,
               applicationElement(bookmark.applicationsPrefix, own->count < INT_MAX ? own->count + 1 : own->count));
    else
        splice(bookmark.applicationsEnd, bookmark.applicationsEnd,
               QStringLiteral("  ") + applicationElement(bookmark.applicationsPrefix, 1) + QStringLiteral("\n        "));
    QString tag = QStringLiteral("<bookmark");
    bool hasModified = false, hasVisited = false;
    // Each pair is a copy, so setting value changes only the tag being built. The attributes keep
    // their order, and the two times are added at the end when the old tag lacked them.
    for (auto [name, value] : bookmark.attributes) {
        if (name == QLatin1String("modified") || name == QLatin1String("visited")) {
            (name == QLatin1String("modified") ? hasModified : hasVisited) = true;
            value = time;
        }
        // One arg call fills both places in a single pass, so the "%20" in an href is not taken
        // for a place marker.
        tag += QStringLiteral(" %1=\"%2\"").arg(name, escaped(value));
    }
    if (!hasModified)
        tag += QStringLiteral(" modified=\"%1\"").arg(time);
    if (!hasVisited)
        tag += QStringLiteral(" visited=\"%1\"").arg(time);
    // A plain '>' fits because a bookmark that gets this far holds an applications list, so its
    // start tag was not self-closing.
    tag += QLatin1Char('>');
    splice(bookmark.start, bookmark.tagEnd, tag);
}

// The index must be a valid one, since it is not checked here. An application without a record on
// the bookmark changes nothing. Indexes from before the call may be off by one afterwards, because
// the bookmark itself may be gone.
void XbelFile::forget(qsizetype index, const QString& app) {
    const Bookmark& bookmark = bookmarks_[index];
    const Application* own = bookmark.application(app);
    if (!own)
        return;
    // The application was found, so a single record must be its own and the whole bookmark goes.
    if (bookmark.applications.size() == 1)
        splice(lineStart(text_, bookmark.start), bookmark.end, QString());
    else
        splice(lineStart(text_, own->start), own->end, QString());
}

// Must make the same choice as newBookmark. A root that binds only the bookmark namespace, say as
// "b", still gives "bookmark", because the new element then declares both prefixes itself.
QString XbelFile::newBookmarkPrefix() const {
    return bookmarkPrefix_.isEmpty() || mimePrefix_.isEmpty() ? QStringLiteral("bookmark") : bookmarkPrefix_;
}

// Returns the element without a final line break: use adds one when it inserts, while a replaced
// bookmark already has its own following text. The application element arrives as finished markup
// and is not escaped again.
QString XbelFile::newBookmark(const QString& href, const QString& mimeType, const QString& applicationElement,
                              const QString& added, const QString& now) const {
    // Declares the namespaces itself, with prefixes of its own, unless the root binds both.
    const bool ownDeclarations = bookmarkPrefix_.isEmpty() || mimePrefix_.isEmpty();
    const QString declarations =
        ownDeclarations ? QStringLiteral(" xmlns:bookmark=\"%1\" xmlns:mime=\"%2\"").arg(bookmarkNamespace, mimeNamespace)
                        : QString();
    const QString bookmark = newBookmarkPrefix();
    const QString mime = ownDeclarations ? QStringLiteral("mime") : mimePrefix_;
    return QStringLiteral("  <bookmark href=\"%1\" added=\"%2\" modified=\"%3\" visited=\"%3\"%4>\n"
                          "    <info>\n"
                          "      <metadata owner=\"http://freedesktop.org\">\n"
                          "        <%5:mime-type type=\"%6\"/>\n"
                          "        <%7:applications>\n"
                          "          %8\n"
                          "        </%7:applications>\n"
                          "      </metadata>\n"
                          "    </info>\n"
                          "  </bookmark>")
        .arg(escaped(href), added, now, declarations, mime, escaped(mimeType), bookmark, applicationElement);
}

// Edits a copy, so a result that does not parse is dropped and the object stays as it was; the
// caller gets no sign of it.
void XbelFile::splice(qsizetype start, qsizetype end, const QString& replacement) {
    QString text = text_;
    text.replace(start, end - start, replacement);
    if (std::optional<XbelFile> parsed = parse(text))
        *this = std::move(*parsed);
}

QString XbelFile::timestamp(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// Accepts whole seconds since the epoch, so "86400" is one day after it, as well as ISO times.
// Other text gives an invalid time.
QDateTime XbelFile::parseTime(const QString& text) {
    // The empty test is needed because all_of is true for an empty range, which would turn a
    // missing time into the epoch.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return QDateTime::fromSecsSinceEpoch(text.toLongLong(), QTimeZone::utc());
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        // GLib writes microseconds; Qt reads at most milliseconds.
        static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
        // Cuts the fraction to three digits, so ".123456" becomes ".123", and tries once more.
        time = QDateTime::fromString(QString(text).replace(fraction, QStringLiteral("\\1")), Qt::ISODateWithMs);
    }
    return time;
}
