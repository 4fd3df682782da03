/*
 * Types text in MHz into line edits, reads it back as whole Hz, and compares the value and the
 * exact wording of the error. Both readers take an AnalysisTab, so each test row builds a bare one
 * whose edits sit on a plain widget. The first two tests cover reading, the next covers formatting
 * alone, and the last chains both to show that no Hz is lost on the way. All of it runs after a
 * switch to a German locale, so a conversion that followed the locale would fail here.
 */
#include "analysis/analysis_tab.h"
#include "analysis/band_grid.h"

#include <QLineEdit>
#include <QtTest>
#include <clocale>

namespace {

// page is declared before tab and is therefore destroyed after it, so the edits outlive the tab
// that points at them. page is their parent and deletes them; nothing else may.
struct EntryFixture {
    QWidget page;
    AnalysisTab tab;
    EntryFixture()
    {
        // page is a member and not a heap object, so tab.Page must never be used to delete it.
        tab.Page = &page;
        tab.RangeStartEdit = new QLineEdit(&page);
        tab.RangeEndEdit = new QLineEdit(&page);
        tab.OptionalValueEdit = new QLineEdit(&page);
    }
};

} // namespace

class TestEntryInputs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. QTEST_MAIN has created the application
    // object by then, which on Unix applies the environment's locale, so the settings made here
    // are not overwritten.
    void initTestCase()
    {
        // A locale that writes "2412,5" must not change how the entries read.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // QLocale steers Qt's conversions, while this call steers the C library's, such as strtod
        // and printf. Both are switched because the code under test could use either.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }

    // A failing row expects 0 for both ends, even when only one entry is bad, so a caller never
    // gets half a range.
    void rangeEntries_data()
    {
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("end");
        QTest::addColumn<QString>("error");

        const QString ok;
        QTest::newRow("whole MHz")
            << "2400"
            << "2485" << quint64(2400000000ULL) << quint64(2485000000ULL) << ok;
        QTest::newRow("half MHz") << "2412.5"
                                  << "5850" << quint64(2412500000ULL) << quint64(5850000000ULL)
                                  << ok;
        // Tabs and the no-break space U+00A0, which pasted text may carry, are dropped around the
        // number just like plain spaces.
        QTest::newRow("spaces around")
            << "  2412.5\t"
            << "\u00a05850 " << quint64(2412500000ULL) << quint64(5850000000ULL) << ok;
        // The reader neither swaps nor rejects a reversed range, so code that needs start <= end
        // has to check it itself.
        QTest::newRow("start above end is kept")
            << "5850"
            << "2400" << quint64(5850000000ULL) << quint64(2400000000ULL) << ok;
        QTest::newRow("1 Hz") << "0.000001"
                              << "1e-6" << quint64(1) << quint64(1) << ok;
        // 0.0000019 MHz is 1.9 Hz and gives 1; 2412.0000015 MHz is 2412000001.5 Hz and gives
        // 2412000001. The fraction is cut off, not rounded.
        QTest::newRow("below 1 Hz drops the fraction")
            << "0.0000019"
            << "2412.0000015" << quint64(1) << quint64(2412000001ULL) << ok;
        QTest::newRow("exponent and signs")
            << "+2.4e3"
            << "2485E+0" << quint64(2400000000ULL) << quint64(2485000000ULL) << ok;
        QTest::newRow("point at either end") << ".5"
                                             << "5." << quint64(500000) << quint64(5000000) << ok;
        // Minus zero counts as zero here and not as negative. The optional value, in contrast,
        // refuses both forms.
        QTest::newRow("zero and minus zero") << "0"
                                             << "-0.0" << quint64(0) << quint64(0) << ok;
        // 2^64 - 1 Hz, the highest value a quint64 holds. A double has 53 bits of precision and
        // would round it to 2^64, so the digits must be converted exactly.
        QTest::newRow("largest") << "18446744073709.551615"
                                 << "1.8446744073709551615e13" << quint64(18446744073709551615ULL)
                                 << quint64(18446744073709551615ULL) << ok;
        QTest::newRow("many digits")
            << "00002400.0000000000000000001"
            << "2485" << quint64(2400000000ULL) << quint64(2485000000ULL) << ok;

        QTest::newRow("empty start") << ""
                                     << "2485" << quint64(0) << quint64(0)
                                     << "range start is empty; enter MHz, e.g. 2412.5.";
        QTest::newRow("spaces only end")
            << "2400"
            << "   " << quint64(0) << quint64(0) << "range end is empty; enter MHz, e.g. 2412.5.";
        // The end is empty too, but only the first failure is reported.
        QTest::newRow("start fails first")
            << "abc"
            << "" << quint64(0) << quint64(0)
            << "range start \"abc\" is not a number; enter MHz, e.g. 2412.5.";
        // Read by the German locale this would be 2412.5, and the "2,400" below would be 2.4 there
        // but 2400 in English. A comma is refused everywhere instead of being guessed at.
        QTest::newRow("decimal comma")
            << "2412,5"
            << "2485" << quint64(0) << quint64(0)
            << "range start \"2412,5\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("leading comma")
            << "2400"
            << ",5" << quint64(0) << quint64(0)
            << "range end \",5\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("group separator")
            << "2,400"
            << "2485" << quint64(0) << quint64(0)
            << "range start \"2,400\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("space inside")
            << "24 00"
            << "2485" << quint64(0) << quint64(0)
            << "range start \"24 00\" is not a number; enter MHz, e.g. 2412.5.";
        // strtod would accept this as 16, so its verdict alone is not enough.
        QTest::newRow("hexadecimal")
            << "0x10"
            << "2485" << quint64(0) << quint64(0)
            << "range start \"0x10\" is not a number; enter MHz, e.g. 2412.5.";
        // The quoted text has 8 characters and is shown whole; from 9 on, as in "-Infinity" below,
        // the message keeps the first 8 and adds an ellipsis.
        QTest::newRow("unit written")
            << "2400"
            << "2485 MHz" << quint64(0) << quint64(0)
            << "range end \"2485 MHz\" is not a number; enter MHz, e.g. 2412.5.";
        // A parser that stops at the first odd character would read 2 here; the whole text has to
        // be a number.
        QTest::newRow("exponent without digits")
            << "2e"
            << "2485" << quint64(0) << quint64(0)
            << "range start \"2e\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("NaN") << "NaN"
                             << "2485" << quint64(0) << quint64(0)
                             << "range start \"NaN\" is not finite; enter MHz, e.g. 2412.5.";
        QTest::newRow("inf") << "2400"
                             << "inf" << quint64(0) << quint64(0)
                             << "range end \"inf\" is not finite; enter MHz, e.g. 2412.5.";
        // The bytes e2 80 a6 are the UTF-8 form of the ellipsis U+2026.
        QTest::newRow("minus infinity")
            << "-Infinity"
            << "2485" << quint64(0) << quint64(0)
            << QString::fromUtf8(
                   "range start \"-Infinit\xe2\x80\xa6\" is not finite; enter MHz, e.g. 2412.5.");
        QTest::newRow("-1") << "-1"
                            << "2485" << quint64(0) << quint64(0)
                            << "range start \"-1\" is negative; enter MHz, e.g. 2412.5.";
        QTest::newRow("1e300") << "2400"
                               << "1e300" << quint64(0) << quint64(0)
                               << "range end \"1e300\" is too large; enter MHz, e.g. 2412.5.";
        // Exactly 2^64 Hz, one more than the "largest" row accepts.
        QTest::newRow("just past 64 bits")
            << "18446744073709.551616"
            << "2485" << quint64(0) << quint64(0)
            << QString::fromUtf8(
                   "range start \"18446744\xe2\x80\xa6\" is too large; enter MHz, e.g. 2412.5.");
        // The exponent itself exceeds 32 bits, so adding it up digit by digit in an int would
        // overflow.
        QTest::newRow("huge exponent")
            << "1e99999999999999"
            << "2485" << quint64(0) << quint64(0)
            << QString::fromUtf8(
                   "range start \"1e999999\xe2\x80\xa6\" is too large; enter MHz, e.g. 2412.5.");
        QTest::newRow("long text is cut")
            << QString(60, QLatin1Char('9')) << "2485" << quint64(0) << quint64(0)
            << QString::fromUtf8(
                   "range start \"99999999\xe2\x80\xa6\" is too large; enter MHz, e.g. 2412.5.");
        // A character outside the basic plane is two halves; the cut never
        // falls between them.
        QTest::newRow("cut before a split character")
            << QString::fromUtf8("1234567\xf0\x9f\x98\x80"
                                 "890")
            << "2485" << quint64(0) << quint64(0)
            << QString::fromUtf8(
                   "range start \"1234567\xe2\x80\xa6\" is not a number; enter MHz, e.g. 2412.5.");
    }
    // The message is compared first: QCOMPARE leaves the function on a mismatch, and a wrong
    // message says more than a wrong number.
    void rangeEntries()
    {
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        QFETCH(quint64, start);
        QFETCH(quint64, end);
        QFETCH(QString, error);
        EntryFixture f;
        f.tab.RangeStartEdit->setText(startText);
        f.tab.RangeEndEdit->setText(endText);
        const RangeInputs read = readRangeInputs(f.tab);
        QCOMPARE(read.Err.Message, error);
        QCOMPARE(read.Start, start);
        QCOMPARE(read.End, end);
    }

    // An empty entry is valid here and gives 0, whereas a typed zero is an error.
    void optionalValueEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("error");
        const QString ok;
        QTest::newRow("empty gives 0") << "" << quint64(0) << ok;
        QTest::newRow("spaces only give 0") << " \t " << quint64(0) << ok;
        QTest::newRow("1000 MHz") << "1000" << quint64(1000000000ULL) << ok;
        QTest::newRow("spaces around") << " 2412.5 " << quint64(2412500000ULL) << ok;
        // 0.1 Hz is greater than 0 and so passes the check, but dropping the fraction leaves 0. A
        // result of 0 without an error therefore does not prove that the entry was empty.
        QTest::newRow("below 1 Hz") << "0.0000001" << quint64(0) << ok;
        // Zero and negative values share one message, unlike the range entries, which have a
        // separate text for negative numbers.
        QTest::newRow("zero") << "0" << quint64(0)
                              << "optional value \"0\" must be greater than 0 MHz.";
        QTest::newRow("minus zero")
            << "-0" << quint64(0) << "optional value \"-0\" must be greater than 0 MHz.";
        QTest::newRow("-1") << "-1" << quint64(0)
                            << "optional value \"-1\" must be greater than 0 MHz.";
        QTest::newRow("not a number")
            << "ten" << quint64(0)
            << "optional value \"ten\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("decimal comma")
            << "0,5" << quint64(0)
            << "optional value \"0,5\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("NaN") << "nan" << quint64(0)
                             << "optional value \"nan\" is not finite; enter MHz, e.g. 2412.5.";
        QTest::newRow("inf") << "+inf" << quint64(0)
                             << "optional value \"+inf\" is not finite; enter MHz, e.g. 2412.5.";
        QTest::newRow("1e300") << "1e300" << quint64(0)
                               << "optional value \"1e300\" is too large; enter MHz, e.g. 2412.5.";
    }
    void optionalValueEntry()
    {
        QFETCH(QString, text);
        QFETCH(quint64, value);
        QFETCH(QString, error);
        EntryFixture f;
        f.tab.OptionalValueEdit->setText(text);
        const OptionalValueInput read = readOptionalValueInput(f.tab);
        QCOMPARE(read.Err.Message, error);
        QCOMPARE(read.Value, value);
    }

    void formatsEntries_data()
    {
        QTest::addColumn<quint64>("hz");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0";
        // The fraction is padded to six places, since 1 Hz is 0.000001 MHz; without the zeros it
        // would read 0.1.
        QTest::newRow("1 Hz") << quint64(1) << "0.000001";
        QTest::newRow("whole MHz") << quint64(2400000000ULL) << "2400";
        QTest::newRow("half MHz") << quint64(2412500000ULL) << "2412.5";
        QTest::newRow("1 Hz above") << quint64(2412000001ULL) << "2412.000001";
        // 5850010000 Hz is 5850.010000 MHz, and the four trailing zeros are dropped.
        QTest::newRow("10 kHz") << quint64(5850010000ULL) << "5850.01";
        QTest::newRow("largest") << quint64(18446744073709551615ULL) << "18446744073709.551615";
    }
    void formatsEntries()
    {
        QFETCH(quint64, hz);
        QFETCH(QString, text);
        QCOMPARE(formatEntry(hz), text);
    }

    // A value shown in an entry reads back as the same Hz, so showing a
    // profile and saving it again changes nothing.
    void shownValuesReadBackExactly_data()
    {
        QTest::addColumn<quint64>("hz");
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour
        // through floating point would show up here.
        for (const quint64 hz :
            { 1ULL, 999999ULL, 2412000001ULL, 2484999999ULL, 5849999999ULL, 1086131923754603ULL,
                8976221208940528ULL, 9007199254740993ULL, 18446744073709551615ULL })
            QTest::newRow(QByteArray::number(hz).constData()) << quint64(hz);
    }
    void shownValuesReadBackExactly()
    {
        QFETCH(quint64, hz);
        EntryFixture f;
        f.tab.RangeStartEdit->setText(formatEntry(hz));
        f.tab.RangeEndEdit->setText(formatEntry(hz));
        f.tab.OptionalValueEdit->setText(formatEntry(hz));
        const RangeInputs range = readRangeInputs(f.tab);
        // On failure this prints the reader's own message, which tells more than the wrong number
        // would.
        QVERIFY2(!range.Err, qPrintable(range.Err.Message));
        QCOMPARE(range.Start, hz);
        QCOMPARE(range.End, hz);
        const OptionalValueInput optional = readOptionalValueInput(f.tab);
        QVERIFY2(!optional.Err, qPrintable(optional.Err.Message));
        QCOMPARE(optional.Value, hz);
    }
};

// Line edits need a QApplication, which this main creates when the widgets module is in use. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestEntryInputs)
#include "tst_entry_inputs.moc"
