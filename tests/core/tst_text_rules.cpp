/*
 * Checks that toLowerSimple lowers text by the one-to-one Unicode mappings, whatever letters stand
 * around. Each row pairs a text with its exact result, so a mapping that adds characters or
 * depends on position would show.
 */
#include "core/text_rules.h"

#include <QtTest>

class TestTextRules : public QObject {
    Q_OBJECT
private slots:
    void toLowerSimple_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lower");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ASCII letters, digits and marks")
            << QStringLiteral("SSID 1 : Caf-E_9%") << QStringLiteral("ssid 1 : caf-e_9%");
        // Its full mapping is i plus a combining dot; the simple one is i.
        QTest::newRow("capital I with dot above")
            << QString::fromUtf16(u"S\u0130GNAL \u0130") << QStringLiteral("signal i");
        QTest::newRow("Kelvin sign becomes an ASCII k")
            << QString::fromUtf16(u"\u212aANAL") << QStringLiteral("kanal");
        // The sigma ends the word, where context-aware lowering would give the final form U+03C2.
        QTest::newRow("capital sigma is never the final form")
            << QString::fromUtf16(u"\u039f\u03a3") << QString::fromUtf16(u"\u03bf\u03c3");
        QTest::newRow("capital sharp s, and small sharp s kept")
            << QString::fromUtf16(u"\u1e9e\u00df") << QString::fromUtf16(u"\u00df\u00df");
        // U+10400 is stored as the surrogate pair D801 DC00, so both halves must be mapped as one
        // letter.
        QTest::newRow("letter outside the basic plane")
            << QString::fromUtf16(u"\U00010400x") << QString::fromUtf16(u"\U00010428x");
        // The same two halves, kept apart by a letter: they form no pair, but the A between them
        // is still lowered.
        QTest::newRow("lone surrogates are kept") << QString(QChar(0xd801)) + QStringLiteral("A")
                + QChar(0xdc00) << QString(QChar(0xd801)) + QStringLiteral("a") + QChar(0xdc00);
    }
    void toLowerSimple()
    {
        QFETCH(QString, text);
        QFETCH(QString, lower);
        QCOMPARE(::toLowerSimple(text), lower);
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_text_rules.moc"
