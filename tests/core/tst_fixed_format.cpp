/*
 * Checks the text that formatFixed makes of a double for a given number of decimals. The expected
 * texts follow the exact binary value: it is rounded to the nearest digit, and a true tie goes to
 * the even one. The finite rows carry their own number of decimals, while infinities and NaN are
 * all asked for with one decimal and must come out as bare words. The rows are independent of each
 * other and share no state.
 */
#include "core/fixed_format.h"

#include <QtTest>
#include <limits>

static constexpr double inf = std::numeric_limits<double>::infinity();

class TestFixedFormat : public QObject {
    Q_OBJECT
private slots:
    void finiteValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        // The rows can stream plain literals into this column because Qt Test turns a const char
        // pointer into a QString.
        QTest::addColumn<QString>("text");

        // Ties that the binary value holds exactly go to the even digit.
        QTest::newRow("tie 97.25 down to even") << 97.25 << 1 << "97.2";
        QTest::newRow("tie 7.25 down to even") << 7.25 << 1 << "7.2";
        QTest::newRow("tie 0.125 down to even") << 0.125 << 2 << "0.12";
        // Halfway between 0.37 and 0.38, and 8 is the even digit. With the 0.125 row, which goes
        // down to 0.12, this rules out both always-up and always-down rounding of ties.
        QTest::newRow("tie 0.375 up to even") << 0.375 << 2 << "0.38";
        QTest::newRow("tie 3.3125 down to even") << 3.3125 << 3 << "3.312";
        QTest::newRow("tie 1234567.8125 down to even") << 1234567.8125 << 3 << "1234567.812";
        QTest::newRow("tie 2.5 to 2") << 2.5 << 0 << "2";
        QTest::newRow("tie 3.5 to 4") << 3.5 << 0 << "4";
        QTest::newRow("tie 0.5 to 0") << 0.5 << 0 << "0";
        QTest::newRow("tie 2412.5 to 2412") << 2412.5 << 0 << "2412";
        // The sign plays no part in the choice: 97.25 and -97.25 both end in the even 2, where
        // rounding ties toward minus infinity would give -97.3.
        QTest::newRow("negative tie -97.25") << -97.25 << 1 << "-97.2";
        QTest::newRow("negative tie -2.5") << -2.5 << 0 << "-2";

        // Decimal texts that are no ties: the binary value lies to one side.
        QTest::newRow("2.675 lies below") << 2.675 << 2 << "2.67";
        // The nearest double is about 12.3450000000000006, just past the half, so it goes up
        // although 4 is the even digit.
        QTest::newRow("12.345 lies above") << 12.345 << 2 << "12.35";
        QTest::newRow("1.0005 lies below") << 1.0005 << 3 << "1.000";
        QTest::newRow("0.0005 lies above") << 0.0005 << 3 << "0.001";
        QTest::newRow("-40.05 lies toward zero") << -40.05 << 1 << "-40.0";
        QTest::newRow("-59.95 lies away from zero") << -59.95 << 1 << "-60.0";
        // The largest double below 0.5. Adding 0.5 and cutting off the fraction would give 1,
        // because the sum itself rounds to 1.0.
        QTest::newRow("just below a half") << 0.49999999999999994 << 0 << "0";

        QTest::newRow("zero") << 0.0 << 1 << "0.0";
        QTest::newRow("negative zero") << -0.0 << 1 << "-0.0";
        // The sign survives even when no digit other than zero is left.
        QTest::newRow("negative value that rounds to zero") << -0.04 << 1 << "-0.0";
        QTest::newRow("-0.05 rounds away") << -0.05 << 1 << "-0.1";

        QTest::newRow("9.96 carries into a new digit") << 9.96 << 1 << "10.0";
        QTest::newRow("99.95 carries into a new digit") << 99.95 << 1 << "100.0";
        // The carry runs through all three decimals and all three whole digits, so the text gains
        // a digit in front.
        QTest::newRow("999.9996 carries into a new digit") << 999.9996 << 3 << "1000.000";

        QTest::newRow("whole number without decimals") << 123.0 << 0 << "123";
        QTest::newRow("whole number padded") << 2.0 << 1 << "2.0";
        QTest::newRow("many decimals show the binary value")
            << 0.1 << 20 << "0.10000000000000000555";
        // Beyond the range of a 64-bit integer, which ends near 1.8e19, so the whole part cannot
        // pass through one.
        QTest::newRow("1e20") << 1e20 << 1 << "100000000000000000000.0";
        QTest::newRow("largest double")
            << std::numeric_limits<double>::max() << 0
            << "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
               "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
               "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
               "332123348274797826204144723168738177180919299881250404026184124858368";
        // The longest text here: a sign, 309 whole digits, the point and two decimals make 313
        // characters.
        QTest::newRow("lowest double")
            << std::numeric_limits<double>::lowest() << 2
            << "-1797693134862315708145274237317043567980705675258449965989174768031572607800285"
               "38760589558632766878171540458953514382464234321326889464182768467546703537516986"
               "04991057655128207624549009038932894407586850845513394230458323690322294816580855"
               "9332123348274797826204144723168738177180919299881250404026184124858368.00";
        QTest::newRow("tiny") << 1e-300 << 3 << "0.000";
        QTest::newRow("tiny negative") << -1e-300 << 3 << "-0.000";
        QTest::newRow("smallest subnormal") << 5e-324 << 0 << "0";
        QTest::newRow("1e-5 at one decimal") << 1e-5 << 1 << "0.0";
    }
    void finiteValues()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(formatFixed(value, decimals), text);
    }

    void notFinite_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("infinity") << inf << "inf";
        QTest::newRow("minus infinity") << -inf << "-inf";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "nan";
        // 0/0 on common hardware; the sign of a NaN means nothing to a reader.
        QTest::newRow("NaN with its sign bit set")
            << -std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void notFinite()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // One decimal is asked for, yet none may be added to a word: infinity gives "inf", not
        // "inf.0".
        QCOMPARE(formatFixed(value, 1), text);
    }
};

QTEST_GUILESS_MAIN(TestFixedFormat)
#include "tst_fixed_format.moc"
