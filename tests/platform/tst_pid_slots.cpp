/*
 * Replays short scripts of adds and removes on a two-slot pid table and compares both the adds it
 * turned away and the pids it holds at the end. Each data row gets a fresh table, so nothing
 * carries over between rows, and the contents are sorted before comparing so that slot order does
 * not matter. On Windows the class is left without test functions.
 */
#include <QList>
#include <QStringList>
#include <QtTest>

#ifndef Q_OS_WIN
#include "platform/pid_slots.h"

#include <algorithm>

namespace {

// Small enough for a row to fill it.
constexpr std::size_t slotCount = 2;

// Sorted ascending, so expected lists must be written that way too: adding -5 and then -7 is
// expected as -7, -5.
QList<int> heldIn(const PidSlots<slotCount>& table)
{
    QList<int> held;
    table.forEach([&](pid_t pid) { held.append(pid); });
    std::sort(held.begin(), held.end());
    return held;
}

} // namespace
#endif

class TestPidSlots : public QObject {
    Q_OBJECT
private slots:
#ifndef Q_OS_WIN
    // Each step is "add N" or "remove N"; refused are the adds that found no
    // slot, held what the slots hold at the end.
    void addAndRemove_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<QList<int>>("held");
        QTest::newRow("group and single pid")
            << QStringList { "add -5", "add 7" } << QList<int>() << QList<int> { -5, 7 };
        QTest::newRow("an add past the last slot is refused") << QStringList { "add -5", "add -7",
            "add -9" } << QList<int> { -9 } << QList<int> { -7, -5 };
        QTest::newRow("a removed pid frees its slot for the next") << QStringList { "add -5",
            "add -7", "remove -5", "add -9" } << QList<int>() << QList<int> { -9, -7 };
        // The sign is part of the pid: 5 does not match the held -5.
        QTest::newRow("removing a pid not held leaves the rest") << QStringList { "add -5",
            "remove 5", "remove -7" } << QList<int>() << QList<int> { -5 };
        // Duplicates take a slot each, and one remove clears just one of them.
        QTest::newRow("a pid held twice leaves one slot at a time")
            << QStringList { "add -5", "add -5", "remove -5" } << QList<int>() << QList<int> { -5 };
        // kill(0) would end this program's own group.
        QTest::newRow("0 is never held") << QStringList { "add 0", "add -5", "remove 0" }
                                         << QList<int> { 0 } << QList<int> { -5 };
    }
    void addAndRemove()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, held);
        PidSlots<slotCount> table;
        QList<int> refusedSeen;
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            const pid_t pid = words.value(1).toInt();
            if (words.value(0) == QLatin1String("add")) {
                if (!table.add(pid))
                    refusedSeen.append(pid);
            } else {
                // Any first word other than "add" lands here, so a misspelt step would run as a
                // remove.
                table.remove(pid);
            }
        }
        QCOMPARE(refusedSeen, refused);
        QCOMPARE(heldIn(table), held);
    }
#endif
};

QTEST_GUILESS_MAIN(TestPidSlots)
#include "tst_pid_slots.moc"
