#pragma once

#include "platform/Preferences.h"

#include <QJsonObject>

// The default preference store: one JSON file, each entry tagged with its type
// ({"wordWrap": {"flag": true}}, {"integer": 5}, {"real": 13.0}, {"text": "..."},
// {"data": "<base64>"}). Written atomically on every change and re-read whenever another
// process replaced it. Entries this version cannot read are kept as they are.
class JsonPreferences : public Preferences {
public:
    explicit JsonPreferences(QString path = defaultPath());

    // $XDG_CONFIG_HOME/kelpad/preferences.json (~/.config/kelpad/ when the variable is unset).
    static QString defaultPath();
    QString path() const { return path_; }

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    // The tagged JSON form of a storable value, and back; an unknown form gives an invalid QVariant.
    static QJsonValue encodeEntry(const QVariant& value);
    static QVariant decodeEntry(const QJsonValue& entry);

private:
    // What identifies one version of the file: an atomic replace gives a new inode, an edit in
    // place a new size or modification time.
    struct Stamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, modifiedNs = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp stamp() const;
    void refresh() const;
    bool moveDamagedAside();
    void write();

    QString path_;
    mutable QJsonObject entries_;
    mutable Stamp loaded_;
    mutable bool everLoaded_ = false;
    // The file on disk is not ours to overwrite: it did not parse as a JSON object.
    mutable bool damaged_ = false;
};
