#pragma once

#include <QByteArray>
#include <QString>

// A password as the program keeps it for checking what a user types. Taken from the
// settings file it is a salted PBKDF2-HMAC-SHA256 digest, written there as
// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>", so the file never holds the
// password itself. Reported by the unit it is kept as reported, in memory only.
class StoredPassword
{
public:
    static constexpr int Iterations = 10000;
    // Counts a settings digest may carry; any other makes it a damaged one.
    static constexpr int MinIterations = 1000;
    static constexpr int MaxIterations = 20000;

    StoredPassword() = default;
    // The unit's password, kept as it is.
    static StoredPassword fromClear(const QString& password);
    // A digest of the password with a new random salt.
    static StoredPassword digestOf(const QString& password, int iterations = Iterations);
    // A settings value: a digest as written by toSetting(), or else a password in clear
    // (a file written by hand or by an older version).
    static StoredPassword fromSetting(const QString& text);

    // Whether an entry is this password; an empty entry never is, nor is anything a
    // damaged digest.
    bool matches(const QString& entry) const;
    bool isDigest() const { return !m_setting.isEmpty(); }
    // The settings form: always a digest (a damaged one as it was read).
    QString toSetting() const;
    // How many digests digestOf() has made on the calling thread.
    static int digestsMadeOnThisThread();

private:
    QString m_clear;
    QString m_setting;
    QByteArray m_salt;
    QByteArray m_digest;
    int m_iterations = 0; // 0 for a damaged digest
};
