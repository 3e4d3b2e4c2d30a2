#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

// The program's settings: one key of named values for this account, kept in
// an INI file (the registry key itself on Windows). Booleans and integers are
// stored as numbers, texts as text, protected passwords as byte values.
class SettingsStore {
public:
    // The logical key path, as the log names it.
    static QString keyPath();

    // The settings file of this account.
    SettingsStore();
    explicit SettingsStore(QString filePath);

    QString filePath() const { return filePath_; }

    // The key opened for one operation; closed (and flushed) when destroyed.
    class Key {
    public:
        explicit Key(std::unique_ptr<QSettings> settings);
        ~Key();
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;

        bool contains(const QString& name) const;
        // Whether the value is a byte value rather than a number or a text.
        bool holdsBytes(const QString& name) const;

        // Empty when the value is absent or has another type; a value of
        // another type is logged once.
        std::optional<bool> readBool(const QString& name);
        std::optional<int> readInt(const QString& name);
        std::optional<QString> readText(const QString& name);
        std::optional<QByteArray> readBytes(const QString& name);
        // A protected value is unprotected; a text value (stored in the clear
        // by an earlier version) is taken as it is; a value that cannot be
        // unprotected reads as empty text.
        std::optional<QString> readProtected(const QString& name);

        void writeBool(const QString& name, bool value);
        void writeInt(const QString& name, int value);
        void writeText(const QString& name, const QString& value);
        void writeBytes(const QString& name, const QByteArray& value);
        void writeProtected(const QString& name, const QString& secret);
        void remove(const QString& name);

        // Whether every write so far reached the file.
        bool sync();

    private:
        void reportWrongType(const QString& name, const char* expected);

        std::unique_ptr<QSettings> settings_;
    };

    // Opens the key, creating it; null when it cannot be opened or created.
    std::unique_ptr<Key> open() const;

    // Single-value writes for controls that store themselves when changed;
    // skipped silently when the key cannot be opened.
    void ScriviBool(const QString& name, bool value) const;
    void ScriviIntero(const QString& name, int value) const;

    // True while a whole group of values goes between the store and the
    // controls: a control set from the store must not write itself back.
    bool LetturaImpostazioni() const { return reading_; }
    void setLetturaImpostazioni(bool reading) { reading_ = reading; }

private:
    QString filePath_;
    bool reading_ = false;
};
