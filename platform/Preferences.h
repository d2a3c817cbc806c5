#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// The per-user preference store. Values keep their type: flag (bool), integer (qint64),
// floating point (double), text (QString) or data (QByteArray). Read at the moment of use;
// nothing caches them.
class Preferences {
public:
    virtual ~Preferences() = default;

    // The stored value with its type, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    // Stores the value (its QVariant type decides the stored type) and persists at once.
    // An invalid QVariant removes the key; a type the store cannot keep is logged and ignored.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    // Typed reads: absent, or stored with another type, gives no value. real() also reads an
    // integer, as a whole number is a valid floating-point setting.
    std::optional<bool> flag(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    // The store every part of Kelpad reads: the JSON file under $XDG_CONFIG_HOME/kelpad/
    // unless replaced (tests install an in-memory store).
    static Preferences& shared();
    // Replaces the shared store; returns the previous one. Passing null restores the file store.
    static std::unique_ptr<Preferences> setShared(std::unique_ptr<Preferences> store);

    // The value in the form every store hands back (bool, qint64, double, QString or
    // QByteArray), or nothing when the type cannot be stored.
    static std::optional<QVariant> storable(const QVariant& value);
};
