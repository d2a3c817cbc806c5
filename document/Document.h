#pragma once

#include "platform/FileDigest.h"
#include "platform/FileStamp.h"
#include "platform/Result.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"
#include "text/LineIndex.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One open document without any widget: its text, the form it is saved in, what was last read
// from or written to disk, its line index, language and latest colouring. The window asks the
// user the questions; the document answers them with values.
class Document {
public:
    // `index`, when given, is the line index of exactly file.text (built while it was read);
    // `stamp`, when given, is what the file system said of the file just before it was read.
    explicit Document(std::optional<QString> path = {}, TextFile file = TextFile(),
                      std::optional<FileDigest> saved = {},
                      QString untitledName = QStringLiteral("Untitled"), std::optional<LineIndex> index = {},
                      std::optional<FileStamp> stamp = {});

    const QString untitledName;

    // Normalised absolute path with symbolic links resolved; absent for an untitled document.
    const std::optional<QString>& path() const { return path_; }
    QString fileName() const;
    // Only its newline style and byte-order mark matter after creation: every save uses them.
    const TextFile& file() const { return file_; }
    const QString& savedText() const { return savedText_; }
    // The bytes last read from or written to path(), as a digest; the baseline of the
    // outside-change check.
    const std::optional<FileDigest>& savedDigest() const { return savedDigest_; }
    // The file's stamp when the saved bytes were read from it, when known: while the file still
    // has it, it still holds those bytes.
    const std::optional<FileStamp>& savedStamp() const { return savedStamp_; }

    // The current text, LF line breaks.
    const QString& text() const { return text_; }
    // Built on first use, then kept in step with each replace() at the cost of the edit.
    const LineIndex& lineIndex() const;
    // Counts every change of the text; results computed from a text carry the count they saw.
    quint64 generation() const { return generation_; }

    // Replaces `removed` units at `from` with `inserted`, as the text view reports an edit;
    // false (nothing changed) when the range lies outside the text.
    bool replace(qsizetype from, qsizetype removed, QStringView inserted);
    void setText(QString text);

    // Text differs from savedText under canonical equivalence; decided once per generation,
    // looking only at the stretch the edits since the last save or reload touched.
    bool dirty() const;
    // Untitled, unchanged and empty: gives way to the first file opened.
    bool pristine() const;

    const Language& language() const { return language_; }
    // A new language makes the stored colouring stale.
    void setLanguage(Language language);

    // The spans of the text as of `generation`; kept only while that is still the text's.
    void setSpans(quint64 generation, QList<SyntaxSpan> spans);
    // The spans of the current text, when a colouring of exactly this text is known.
    std::optional<QList<SyntaxSpan>> spans() const;
    // The stored colouring no longer holds, though the text and language did not change (an
    // imported language's definition did).
    void forgetSpans() { spans_.reset(); }

    // Whether saving to `location` would overwrite a file that changed since it was read or
    // written here: only the document's own location is checked, and a file that vanished or
    // cannot be read counts as changed.
    bool changedOnDisk(const QString& location) const;
    // Encodes the text in the document's form and replaces `location` atomically (the old
    // file stays whole on failure, its permissions are kept). On success the saved state moves
    // to what was written and the path to `location`; on failure nothing changes.
    Result<QByteArray> save(const QString& location);
    // What disk holds now becomes the saved state and the text (a reload); the language stays.
    void reloaded(TextFile file, FileDigest saved);

private:
    // text and savedText are the same again: nothing differs between them.
    void matchSaved();

    std::optional<QString> path_;
    TextFile file_;
    QString savedText_;
    std::optional<FileDigest> savedDigest_;
    std::optional<FileStamp> savedStamp_;
    QString text_;
    quint64 generation_ = 0;
    Language language_;

    mutable std::optional<LineIndex> index_;
    mutable std::optional<quint64> dirtyGeneration_;
    mutable bool dirty_ = false;
    // text and savedText agree on at least their first sameHead_ and last sameTail_ units.
    qsizetype sameHead_ = 0;
    qsizetype sameTail_ = 0;

    quint64 spansGeneration_ = 0;
    std::optional<QList<SyntaxSpan>> spans_;
};
