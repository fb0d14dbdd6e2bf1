/*
 * Checks that ScopedEnv puts a variable back as it found it, for every mix of set, empty or unset
 * before and guard setting or unsetting it. A second test nests guards and changes one guard's
 * variable twice, showing that only the state at construction is restored. Each test unsets the
 * variable at its end so runs do not affect one another.
 */
#include "support/ScopedEnv.h"

#include <QtTest>

#include <optional>

// The guard gives a variable back exactly as it was: a value, an empty value (which
// lists no serial port) or no variable at all (which lists the machine's ports).
class tst_ScopedEnv : public QObject
{
    Q_OBJECT

private slots:
    void restoresWhatWasThere_data();
    void restoresWhatWasThere();
    void laterChangesRestoreTheFirstValue();

private:
    static constexpr const char* kName = "V9PC_SCOPED_ENV_TEST";
};

namespace {

// "<unset>" or the value between quotes.
QByteArray state(const char* name)
{
    // Quotes tell an empty value ("") apart from an unset variable, which qgetenv alone would both
    // return as empty.
    return qEnvironmentVariableIsSet(name) ? '"' + qgetenv(name) + '"' : QByteArray("<unset>");
}

void put(const char* name, bool set, const QByteArray& value)
{
    if (set)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

void tst_ScopedEnv::restoresWhatWasThere_data()
{
    QTest::addColumn<bool>("wasSet");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("guardSets");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("inside");
    QTest::newRow("value, set to another")
        << true << QByteArray("127.0.0.1") << true << QByteArray("127.0.0.9") << QByteArray("\"127.0.0.9\"");
    QTest::newRow("value, unset") << true << QByteArray("127.0.0.1") << false << QByteArray() << QByteArray("<unset>");
    QTest::newRow("empty, unset") << true << QByteArray() << false << QByteArray() << QByteArray("<unset>");
    QTest::newRow("empty, set") << true << QByteArray() << true << QByteArray("/dev/pts/9")
                                << QByteArray("\"/dev/pts/9\"");
    QTest::newRow("unset, set empty") << false << QByteArray() << true << QByteArray() << QByteArray("\"\"");
    QTest::newRow("unset, unset") << false << QByteArray() << false << QByteArray() << QByteArray("<unset>");
}

void tst_ScopedEnv::restoresWhatWasThere()
{
    QFETCH(bool, wasSet);
    QFETCH(QByteArray, before);
    QFETCH(bool, guardSets);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, inside);
    put(kName, wasSet, before);
    const QByteArray outside = state(kName);
    {
        // optional lets one scope hold a guard built by either constructor, destroyed at the same
        // closing brace.
        std::optional<ScopedEnv> guard;
        if (guardSets)
            guard.emplace(kName, value);
        else
            guard.emplace(kName);
        QCOMPARE(state(kName), inside);
    }
    // outside was captured after the initial state was put in place, so this compares with what
    // the guard found.
    QCOMPARE(state(kName), outside);
    qunsetenv(kName);
}

void tst_ScopedEnv::laterChangesRestoreTheFirstValue()
{
    qputenv(kName, "8889");
    {
        ScopedEnv port(kName, "4321");
        {
            const ScopedEnv inner(kName);
            QCOMPARE(state(kName), QByteArray("<unset>"));
        }
        QCOMPARE(state(kName), QByteArray("\"4321\""));
        // unset and set change only the current value; destruction still restores the 8889 found
        // at construction.
        port.unset();
        QCOMPARE(state(kName), QByteArray("<unset>"));
        port.set("1");
        QCOMPARE(state(kName), QByteArray("\"1\""));
    }
    QCOMPARE(state(kName), QByteArray("\"8889\""));
    qunsetenv(kName);
}

QTEST_GUILESS_MAIN(tst_ScopedEnv)
#include "tst_ScopedEnv.moc"
