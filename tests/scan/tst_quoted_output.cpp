/*
 * Checks how the output of a program is quoted in messages, at most 2000 characters of it,
 * followed by the number left out. The rows compare quoteOutput, which takes text, and
 * quoteProgramOutput, which takes raw bytes, with written-out results. The last test compares the
 * two with each other on random bytes, so there quoteOutput is the reference and its own rows have
 * to hold first.
 */
#include "core/text_rules.h"
#include "scan/quoted_output.h"

#include <QRandomGenerator>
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
        // Quotes and line feeds inside the text are not escaped; the outer quotes are simply put
        // around it.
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
        // The limit counts characters, not UTF-16 units: the text has a size() of 4000 and still
        // fits.
        QTest::newRow("2000 characters in 4000 units are kept whole")
            << rocket.repeated(2000) << "\"" + rocket.repeated(2000) + "\"";
        // The first rocket is character 2000 and takes units 2000 and 2001, so a cut after 2000
        // units would leave half of it. The second rocket and the "z" are the two left out.
        QTest::newRow("a pair is not split at the cut")
            << QString(1999, 'x') + rocket + rocket + "z"
            << "\"" + QString(1999, 'x') + rocket + "\"\u2026 (2 more characters)";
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

    // A program's output is quoted as its trimmed UTF-8 text.
    void programOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("\"\"");
        QTest::newRow("white space only") << QByteArray(" \r\n\t ") << QStringLiteral("\"\"");
        QTest::newRow("trimmed on both sides")
            << QByteArray("\n  a b\r\n c \r\n") << QStringLiteral("\"a b\r\n c\"");
        // Each byte that fits no sequence becomes one replacement character: two for the first two
        // bytes, and two for the sequence at the end that lacks its third byte.
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe ok \xe2\x82")
                                   << QStringLiteral("\"\ufffd\ufffd ok \ufffd\ufffd\"");
        // The length is given because the constructor would otherwise stop at the NUL.
        QTest::newRow("NUL bytes are kept") << QByteArray("a\0b", 3) << QStringLiteral("\"a\0b\"");
        QTest::newRow("2001 characters after the white space")
            << " \n" + QByteArray(2001, 'x') + "\n"
            << "\"" + QString(2000, 'x') + "\"\u2026 (1 more character)";
        QTest::newRow("white space past the limit is trimmed, not counted")
            << QByteArray(2000, 'x') + QByteArray(100000, ' ') << "\"" + QString(2000, 'x') + "\"";
        // Two million characters lose the last line feed to trimming, which leaves 1,999,999; less
        // the 2000 quoted that is 1,997,999.
        QTest::newRow("many pieces of text")
            << QByteArray("y\n").repeated(1000000)
            << "\"" + QStringLiteral("y\n").repeated(1000) + "\"\u2026 (1997999 more characters)";
        // There are 100,001 characters in 200,001 bytes, so 98,001 remain after 2000. Counting
        // bytes would give another number.
        QTest::newRow("a long run without ASCII")
            << QByteArray("\xc3\xa9").repeated(100000) + "."
            << "\"" + QStringLiteral("\u00e9").repeated(2000) + "\"\u2026 (98001 more characters)";
        QTest::newRow("characters of two units")
            << QByteArray("\xf0\x9f\x9a\x80").repeated(2001)
            << "\"" + rocket.repeated(2000) + "\"\u2026 (1 more character)";
    }
    void programOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, quoted);
        QCOMPARE(quoteProgramOutput(output), quoted);
    }

    // Decoded a piece at a time, the output reads as it does decoded whole,
    // wherever its pieces meet: outputs built from bytes that start, end or
    // break sequences, with white space, byte order marks and long runs.
    void programOutputReadsAsWholeText()
    {
        const QList<QByteArray> parts = { "a", "bc", " ", "\n", "\r\n", "\t", "\xc3\xa9",
            "\xe2\x82\xac", "\xf0\x9f\x9a\x80", "\xef\xbb\xbf", "\xe2\x80\xa8", "\xc2\xa0", "\xff",
            "\x80", "\xc3", "\xe2\x82", "\xf0\x9f", QByteArray("\0", 1), QByteArray(70000, 'z'),
            QByteArray(70000, ' '), QByteArray("\xc3\xa9").repeated(40000) };
        // The seed is fixed, so a failing round comes back on the next run.
        QRandomGenerator random(18);
        for (int round = 0; round < 300; ++round) {
            QByteArray output;
            const int count = random.bounded(40);
            for (int i = 0; i < count; ++i) {
                // The long parts are rarer, so that most outputs stay short.
                const int pick = random.bounded(parts.size() * 4);
                // With 21 parts, pick runs from 0 to 83. Picks below 21 choose a part directly,
                // and the rest wrap over the first 18, so the three long parts, which have to stay
                // last in the list, come up in 3 of 84 picks.
                output += parts[pick < parts.size() ? pick : pick % (parts.size() - 3)];
            }
            const QString whole = textFromBytes(output);
            QCOMPARE(quoteProgramOutput(output), quoteOutput(trimmedView(whole)));
        }
    }
};

QTEST_APPLESS_MAIN(TestQuotedOutput)
#include "tst_quoted_output.moc"
