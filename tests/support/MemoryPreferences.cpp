/*
 * Keeps preferences in a map, passing each new value through storable() first so that reads return
 * the converted form.
 */
#include "tests/support/MemoryPreferences.h"

#include "platform/Log.h"

QVariant MemoryPreferences::value(const QString& key) const {
    return values_.value(key);
}

void MemoryPreferences::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const std::optional<QVariant> stored = storable(value);
    // A value that cannot be stored is logged and leaves any earlier value in place.
    if (!stored) {
        Log::write(QStringLiteral("Kelpad preferences: cannot store a value of type %1 for \"%2\"")
                       .arg(QString::fromLatin1(value.typeName()), key));
        return;
    }
    values_.insert(key, *stored);
}

void MemoryPreferences::remove(const QString& key) {
    values_.remove(key);
}
