/*
 * Checks the two conversions between a level and a percentage, where -100 is 0 % and -50 is 100 %,
 * two percent a step. They are not full inverses: levelToPercent clamps to 0..100 and rounds,
 * while percentToLevel truncates and lets values outside the scale through.
 */
#include "core/level_scale.h"

#include <QtTest>

class TestLevelScale : public QObject {
    Q_OBJECT
private slots:
    void levelToPercent_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("percent");
        QTest::newRow("far below the floor") << -1000 << 0;
        QTest::newRow("floor") << -100 << 0;
        QTest::newRow("one above the floor") << -99 << 2;
        QTest::newRow("middle") << -75 << 50;
        // Computes to 57.99999999999999: rounded, not truncated.
        QTest::newRow("just below a whole percentage") << -71 << 58;
        QTest::newRow("ceiling") << -50 << 100;
        QTest::newRow("above the ceiling") << 10 << 100;
        // Taking the floor of -100 away from this value would overflow an int, so the limit needs
        // care before the arithmetic.
        QTest::newRow("int max") << std::numeric_limits<int>::max() << 100;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << 0;
    }
    void levelToPercent()
    {
        QFETCH(int, level);
        QFETCH(int, percent);
        QCOMPARE(::levelToPercent(level), percent);
    }

    void percentToLevel_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("level");
        QTest::newRow("zero is the floor") << 0 << -100;
        QTest::newRow("full scale") << 100 << -50;
        // Halving 51 as an integer first would give 25 and then -75.
        QTest::newRow("odd truncates toward zero") << 51 << -74;  // -74.5
        QTest::newRow("one truncates toward zero") << 1 << -99;   // -99.5
        QTest::newRow("negative is not clamped") << -10 << -105;
        QTest::newRow("above full scale is not clamped") << 150 << -25;
    }
    void percentToLevel()
    {
        QFETCH(int, percent);
        QFETCH(int, level);
        QCOMPARE(::percentToLevel(percent), level);
    }
};

QTEST_APPLESS_MAIN(TestLevelScale)
#include "tst_level_scale.moc"
