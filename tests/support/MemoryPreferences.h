#pragma once

#include "platform/Preferences.h"

#include <QVariantMap>

// Keeps values in memory only, with the file store's typing rules: tests install it as the
// shared store so nothing they do reaches the user's settings.
class MemoryPreferences : public Preferences {
public:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    QVariantMap values_;
};
