/*
 * Holds a password either as clear text or as a PBKDF2-SHA256 digest with its salt and iteration
 * count, stored as the text scheme$iterations$salt-hex$digest-hex. fromSetting parses that text
 * and keeps anything else as clear text; digestOf draws a new random salt; matches derives again
 * from the entry and compares.
 */
#include "config/StoredPassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Counts digestOf calls per thread, read back by digestsMadeOnThisThread.
thread_local int t_digestsMade = 0;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kDigestBytes);
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte is visited whatever the first difference, so the time does not depend on where
    // the bytes differ.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

StoredPassword StoredPassword::fromClear(const QString& password)
{
    StoredPassword p;
    p.m_clear = password;
    return p;
}

StoredPassword StoredPassword::digestOf(const QString& password, int iterations)
{
    ++t_digestsMade;
    StoredPassword p;
    p.m_salt.resize(kSaltBytes);
    // kSaltBytes / 4 = 4 random 32-bit words fill the 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(p.m_salt.data()), kSaltBytes / 4);
    p.m_iterations = iterations;
    p.m_digest = derive(password, p.m_salt, iterations);
    p.m_setting = kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(p.m_salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(p.m_digest.toHex());
    return p;
}

StoredPassword StoredPassword::fromSetting(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('$'));
    // Any other shape is clear text: "5739" has one part, and a text with another scheme name also
    // stays clear.
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return fromClear(text);
    StoredPassword p;
    p.m_setting = text;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    p.m_salt = QByteArray::fromHex(parts.at(2).toLatin1());
    p.m_digest = QByteArray::fromHex(parts.at(3).toLatin1());
    // A malformed count, salt or digest leaves m_iterations at its initial value; matches accepts
    // an entry only when it is above 0.
    if (ok && iterations >= MinIterations && iterations <= MaxIterations && !p.m_salt.isEmpty()
        && p.m_digest.size() == kDigestBytes)
        p.m_iterations = iterations;
    return p;
}

bool StoredPassword::matches(const QString& entry) const
{
    // An empty entry never matches, even an empty clear password.
    if (entry.isEmpty())
        return false;
    if (!isDigest())
        return entry == m_clear;
    return m_iterations > 0 && sameBytes(derive(entry, m_salt, m_iterations), m_digest);
}

QString StoredPassword::toSetting() const
{
    // A clear password gets a fresh random salt on each call, so two calls give different texts.
    return isDigest() ? m_setting : digestOf(m_clear).toSetting();
}

int StoredPassword::digestsMadeOnThisThread()
{
    return t_digestsMade;
}
