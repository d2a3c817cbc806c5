/*
 * Keeps the open text beside the copy last read or written and tracks how far the two agree. An
 * edit narrows the matching head and tail, raises the generation counter and patches the line
 * index if one exists; a whole new text drops both. The dirty answer and the spans carry the
 * generation they were computed for, so stale ones are recognised by number instead of being
 * cleared at each edit. Saving and reloading finish by declaring the two texts equal, which has to
 * come after both are assigned.
 */
#include "document/Document.h"

#include "text/CanonicalText.h"

#include <QFile>
#include <QSaveFile>

Document::Document(std::optional<QString> path, TextFile file, std::optional<FileDigest> saved,
                   QString untitledName, std::optional<LineIndex> index, std::optional<FileStamp> stamp)
    : untitledName(std::move(untitledName)), path_(std::move(path)), file_(std::move(file)),
      savedDigest_(std::move(saved)), savedStamp_(std::move(stamp)), index_(std::move(index)) {
    savedText_ = file_.text;
    text_ = savedText_;
    // The decoded text lives on as savedText and text; the file value keeps only its form.
    file_.text.clear();
    language_ = Language::detect(path_.value_or(QString()), savedText_);
    matchSaved();
}

void Document::matchSaved() {
    sameHead_ = text_.size();
    sameTail_ = text_.size();
    dirtyGeneration_.reset();
}

QString Document::fileName() const { return path_ ? path_->section(QLatin1Char('/'), -1) : untitledName; }

const LineIndex& Document::lineIndex() const {
    if (!index_)
        index_ = LineIndex(text_);
    return *index_;
}

bool Document::replace(qsizetype from, qsizetype removed, QStringView inserted) {
    // Comparing removed with what is left after from, instead of adding the two, cannot overflow
    // on huge values.
    if (from < 0 || removed < 0 || from > text_.size() || removed > text_.size() - from)
        return false;
    sameHead_ = std::min(sameHead_, from);
    // Measured before text_ changes. Replacing 2 units at 3 in a text of 10 leaves a head of at
    // most 3 and a tail of at most 5.
    sameTail_ = std::min(sameTail_, text_.size() - from - removed);
    text_.replace(from, removed, inserted.data(), inserted.size());
    ++generation_;
    if (index_)
        index_->replace(from, removed, inserted);
    return true;
}

void Document::setText(QString text) {
    text_ = std::move(text);
    ++generation_;
    index_.reset();
    sameHead_ = 0;
    sameTail_ = 0;
}

bool Document::dirty() const {
    // An empty dirtyGeneration_ differs from every number, so matchSaved() forces a new comparison
    // after a save even though the generation stayed the same.
    if (dirtyGeneration_ != generation_) {
        dirty_ = !CanonicalText::equivalent(text_, savedText_, sameHead_, sameTail_);
        dirtyGeneration_ = generation_;
    }
    return dirty_;
}

bool Document::pristine() const { return !path_ && text_.isEmpty() && !dirty(); }

void Document::setLanguage(Language language) {
    language_ = std::move(language);
    spans_.reset();
}

void Document::setSpans(quint64 generation, QList<SyntaxSpan> spans) {
    // Ranges computed for an older text could point at shifted units in this one.
    if (generation != generation_)
        return;
    spansGeneration_ = generation;
    spans_ = std::move(spans);
}

std::optional<QList<SyntaxSpan>> Document::spans() const {
    if (spans_ && spansGeneration_ == generation_)
        return spans_;
    return std::nullopt;
}

bool Document::changedOnDisk(const QString& location) const {
    if (!path_ || *path_ != location || !savedDigest_)
        return false;
    QFile disk(location);
    if (!disk.open(QIODevice::ReadOnly))
        return true;
    // A file of another size decides without reading it.
    if (disk.size() != savedDigest_->size)
        return true;
    const std::optional<FileDigest> current = FileDigest::read(disk);
    return !current || disk.error() != QFileDevice::NoError || *current != *savedDigest_;
}

Result<QByteArray> Document::save(const QString& location) {
    const QByteArray bytes = file_.encoded(text_);
    // QSaveFile writes a temporary file beside the target and renames it over the target only
    // when everything was written, keeping the target's permissions; it never falls back to
    // writing in place, so a failure leaves the old file whole.
    QSaveFile out(location);
    if (!(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())) {
        QString reason = out.errorString();
        if (reason.isEmpty())
            reason = QStringLiteral("The file could not be written.");
        out.cancelWriting();
        return UserError{reason};
    }
    path_ = location;
    savedText_ = text_;
    savedDigest_ = FileDigest(bytes);
    savedStamp_.reset();
    matchSaved();
    return bytes;
}

void Document::reloaded(TextFile file, FileDigest saved) {
    savedText_ = std::move(file.text);
    file.text.clear();
    file_ = std::move(file);
    savedDigest_ = std::move(saved);
    savedStamp_.reset();
    // setText() zeroes the matching head and tail, so matchSaved() must follow it.
    setText(savedText_);
    matchSaved();
}
