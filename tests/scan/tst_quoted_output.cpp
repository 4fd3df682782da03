/*
 * Checks that quoteOutput puts text in quotation marks and keeps at most 2000 characters, followed
 * by a count of those left out. Characters are counted as code points, not UTF-16 units.
 */
#include "scan/quoted_output.h"

#include <QtTest>

namespace {

// An emoji outside the Basic Multilingual Plane: one character, two UTF-16
// units.
const QString rocket = QString::fromUtf8("\xF0\x9F\x9A\x80");

} // namespace

class TestQuotedOutput : public QObject {
    Q_OBJECT
private slots:
    void quotes_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("empty") << QString() << QStringLiteral("\"\"");
        // Inner quotes and line feeds are passed on as they are, without escaping.
        QTest::newRow("short, with lines and quotes")
            << QStringLiteral("a \"b\"\nc") << QStringLiteral("\"a \"b\"\nc\"");
        QTest::newRow("exactly 2000") << QString(2000, 'x') << "\"" + QString(2000, 'x') + "\"";
        QTest::newRow("2001: one left out")
            << QString(2000, 'x') + "y"
            << "\"" + QString(2000, 'x') + "\"\u2026 (1 more character)";
        QTest::newRow("2002: two left out")
            << QString(2000, 'x') + "yz"
            << "\"" + QString(2000, 'x') + "\"\u2026 (2 more characters)";
        QTest::newRow("ten million") << QString(
            10'000'000, 'x') << "\"" + QString(2000, 'x') + "\"\u2026 (9998000 more characters)";
        QTest::newRow("2000 characters in 4000 units are kept whole")
            << rocket.repeated(2000) << "\"" + rocket.repeated(2000) + "\"";
        // The 1999 letters and the first emoji make 2000 characters in 2001 units. Cutting at 2000
        // units would leave half a pair; the second emoji and the z are the two left out.
        QTest::newRow("a pair is not split at the cut")
            << QString(1999, 'x') + rocket + rocket + "z"
            << "\"" + QString(1999, 'x') + rocket + "\"\u2026 (2 more characters)";
        // The unpaired half takes the 2000th place, so only y and z are left out.
        QTest::newRow("a lone surrogate counts as one character")
            << QString(1999, 'x') + QChar(0xD800) + "yz"
            << "\"" + QString(1999, 'x') + QChar(0xD800) + "\"\u2026 (2 more characters)";
    }
    void quotes()
    {
        QFETCH(QString, output);
        QFETCH(QString, quoted);
        QCOMPARE(quoteOutput(output), quoted);
    }
};

QTEST_APPLESS_MAIN(TestQuotedOutput)
#include "tst_quoted_output.moc"
