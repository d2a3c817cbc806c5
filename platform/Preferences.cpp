/*
 * Turns a store's untyped value() into typed reads, fixes the forms a value may be stored in, and
 * holds the one store the process shares. The typed reads only compare the type that value() hands
 * back, so they rely on stores returning the forms storable() produces: a plain Int variant, for
 * instance, would not be read as an integer. The shared store is created on first use and can be
 * swapped through setShared().
 */
#include "platform/Preferences.h"

#include "platform/JsonPreferences.h"
#include "platform/Log.h"

#include <limits>

namespace {
std::unique_ptr<Preferences>& sharedStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}
} // namespace

std::optional<bool> Preferences::flag(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> Preferences::integer(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return v.toLongLong();
}

std::optional<double> Preferences::real(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    // Above 2^53 a double cannot represent each integer, so such a value may come back rounded.
    if (v.typeId() == QMetaType::LongLong)
        return double(v.toLongLong());
    return std::nullopt;
}

std::optional<QString> Preferences::text(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> Preferences::data(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

Preferences& Preferences::shared() {
    std::unique_ptr<Preferences>& store = sharedStore();
    // The slot is empty before the first call and after setShared(nullptr); both lead to a fresh
    // file store here.
    if (!store)
        store = std::make_unique<JsonPreferences>();
    return *store;
}

std::unique_ptr<Preferences> Preferences::setShared(std::unique_ptr<Preferences> store) {
    std::unique_ptr<Preferences> previous = std::move(sharedStore());
    sharedStore() = std::move(store);
    return previous;
}

std::optional<QVariant> Preferences::storable(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Tested before the conversion because a larger value has no qint64 equal:
        // 9223372036854775807 is kept, one more is refused.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return value;
    case QMetaType::QByteArray:
        return value;
    default:
        return std::nullopt;
    }
}
