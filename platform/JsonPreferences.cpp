/*
 * Keeps preferences as one JSON object in a file, each value wrapped in a one-member object whose
 * key names its type. Lookups and changes go through refresh(), which reads the file again only
 * when its stamp differs, and a change then rewrites the whole file in write(). Content that
 * cannot be read or parsed counts as empty and is moved aside before a new file takes its place. A
 * change that fails to reach the disk lives on in entries_ until the file's stamp changes.
 */
#include "platform/JsonPreferences.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <sys/stat.h>

namespace {
// These names are part of the saved format: after renaming one, values already stored under it
// decode as invalid.
const QString kFlag = QStringLiteral("flag");
const QString kInteger = QStringLiteral("integer");
const QString kReal = QStringLiteral("real");
const QString kText = QStringLiteral("text");
const QString kData = QStringLiteral("data");

// Integers beyond this lose precision as JSON numbers, so they are written as decimal text.
constexpr qint64 kExactInJson = qint64(1) << 53;

void logProblem(const QString& what) {
    Log::write(QStringLiteral("Kelpad preferences: ") + what);
}
} // namespace

JsonPreferences::JsonPreferences(QString path) : path_(std::move(path)) {}

QString JsonPreferences::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelpad/preferences.json");
}

QJsonValue JsonPreferences::encodeEntry(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonObject{{kFlag, value.toBool()}};
    case QMetaType::LongLong: {
        const qint64 n = value.toLongLong();
        // 2^53 itself already goes out as text, because 2^53 + 1 would round to the same double.
        if (n > -kExactInJson && n < kExactInJson)
            return QJsonObject{{kInteger, double(n)}};
        return QJsonObject{{kInteger, QString::number(n)}};
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d))
            return QJsonObject{{kReal, d}};
        // JSON has no numbers for NaN and the infinities, so they become words that decodeEntry()
        // turns back.
        return QJsonObject{{kReal, std::isnan(d) ? QStringLiteral("nan")
                                   : d > 0       ? QStringLiteral("inf")
                                                 : QStringLiteral("-inf")}};
    }
    case QMetaType::QString:
        return QJsonObject{{kText, value.toString()}};
    case QMetaType::QByteArray:
        return QJsonObject{{kData, QString::fromLatin1(value.toByteArray().toBase64())}};
    default:
        // Inserting Undefined into a QJsonObject removes the key, so an unsupported type leaves no
        // entry behind.
        return QJsonValue::Undefined;
    }
}

QVariant JsonPreferences::decodeEntry(const QJsonValue& entry) {
    const QJsonObject object = entry.toObject();
    // A missing key arrives as Undefined, whose toObject() is empty, so it too ends here as an
    // invalid QVariant.
    if (object.size() != 1)
        return {};
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == kFlag && v.isBool())
        return v.toBool();
    if (type == kInteger) {
        if (v.isDouble()) {
            const double d = v.toDouble();
            // Turns away fractions such as 1.5 and keeps the cast in range: qint64 ends near
            // 9.22e18, and converting a larger double is undefined.
            if (d == std::floor(d) && std::fabs(d) < 9.2e18)
                return qint64(d);
            return {};
        }
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    if (type == kReal) {
        if (v.isDouble())
            return v.toDouble();
        const QString s = v.toString();
        if (s == QLatin1String("nan"))
            return std::nan("");
        if (s == QLatin1String("inf") || s == QLatin1String("-inf"))
            return s.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
        return {};
    }
    if (type == kText && v.isString())
        return v.toString();
    if (type == kData && v.isString()) {
        // Malformed base64 gives an invalid value instead of partly decoded bytes.
        const auto decoded =
            QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? QVariant(*decoded) : QVariant();
    }
    return {};
}

JsonPreferences::Stamp JsonPreferences::stamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(path_).constData(), &info) != 0)
        return {};
    // Device and inode reveal a file replaced by renaming another over it, even when size and time
    // match.
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

void JsonPreferences::refresh() const {
    // Taken before the file is read, so a write that lands in between makes the next stamp differ
    // and forces another read.
    const Stamp now = stamp();
    if (everLoaded_ && now == loaded_)
        return;
    everLoaded_ = true;
    // Recorded even if the read below fails, so a damaged file is logged once per stamp and not at
    // each lookup.
    loaded_ = now;
    entries_ = {};
    damaged_ = false;
    if (!now.exists)
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is treated like damaged: the next write moves it aside rather than over it.
        logProblem(QStringLiteral("couldn't read %1: %2").arg(path_, file.errorString()));
        damaged_ = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        logProblem(QStringLiteral("%1 is damaged (%2); it will be kept beside the next saved copy")
                       .arg(path_, error.error != QJsonParseError::NoError
                                       ? error.errorString()
                                       : QStringLiteral("not an object")));
        damaged_ = true;
        return;
    }
    entries_ = document.object();
}

QVariant JsonPreferences::value(const QString& key) const {
    refresh();
    return decodeEntry(entries_.value(key));
}

void JsonPreferences::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const std::optional<QVariant> stored = storable(value);
    if (!stored) {
        logProblem(QStringLiteral("cannot store a value of type %1 for \"%2\"")
                       .arg(QString::fromLatin1(value.typeName()), key));
        return;
    }
    // Picks up what was saved to the file since the last load; otherwise rewriting it whole would
    // drop those entries.
    refresh();
    entries_.insert(key, encodeEntry(*stored));
    write();
}

void JsonPreferences::remove(const QString& key) {
    refresh();
    if (!entries_.contains(key))
        return;
    entries_.remove(key);
    write();
}

bool JsonPreferences::moveDamagedAside() {
    QString aside = path_ + QStringLiteral(".damaged");
    // Takes the first free name, .damaged, then .damaged.1, .damaged.2, so earlier damaged copies
    // are kept.
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = path_ + QStringLiteral(".damaged.%1").arg(n);
    if (!QFile::rename(path_, aside)) {
        logProblem(
            QStringLiteral("couldn't move the damaged %1 aside; the change is kept for this session only")
                .arg(path_));
        return false;
    }
    logProblem(QStringLiteral("moved the damaged preferences to %1").arg(aside));
    damaged_ = false;
    return true;
}

void JsonPreferences::write() {
    // A change that cannot reach the disk stays in memory for this session; the stamp is left
    // alone so the next read does not drop it.
    if (damaged_ && stamp().exists && !moveDamagedAside())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        logProblem(QStringLiteral("couldn't create %1").arg(folder));
        return;
    }
    // QSaveFile writes to a temporary file and replaces path_ only in commit(), so a failed write
    // leaves the previous preferences intact.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(entries_).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        logProblem(QStringLiteral("couldn't write %1: %2").arg(path_, file.errorString()));
        return;
    }
    // Adopts the stamp of the file just written, so the next refresh() keeps entries_ without
    // reading it back.
    loaded_ = stamp();
    everLoaded_ = true;
}
