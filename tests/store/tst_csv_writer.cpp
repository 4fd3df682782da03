/*
 * Checks the bytes a CsvWriter delivers to its device: which fields get quotes, when buffered
 * records go out, and how a failed device write is reported. Records enter through writeRecord and
 * wait in the writer's buffer until it fills or flush is called, so a test must flush before it
 * compares the whole output. Both calls return a value that is true on failure, hence the negated
 * checks.
 */
#include "store/csv_writer.h"

#include <QBuffer>
#include <QtTest>

class TestCsvWriter : public QObject {
    Q_OBJECT
private slots:
    void quotes_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringList { "a", "b c", "d" } << QByteArray("a,b c,d\n");
        QTest::newRow("empty fields are never quoted")
            << QStringList { "", "", "" } << QByteArray(",,\n");
        QTest::newRow("comma") << QStringList { "a,b" } << QByteArray("\"a,b\"\n");
        QTest::newRow("quote doubled")
            << QStringList { "say \"hi\"" } << QByteArray("\"say \"\"hi\"\"\"\n");
        QTest::newRow("line feed") << QStringList { "a\nb", "c" } << QByteArray("\"a\nb\",c\n");
        QTest::newRow("carriage return") << QStringList { "a\rb" } << QByteArray("\"a\rb\"\n");
        QTest::newRow("leading space") << QStringList { " a" } << QByteArray("\" a\"\n");
        QTest::newRow("leading tab") << QStringList { "\ta" } << QByteArray("\"\ta\"\n");
        // The expected bytes are split into two literals because a hex escape takes in every hex
        // digit after it, so the letter a would become part of it.
        QTest::newRow("leading no-break space") << QStringList { QString::fromUtf8("\u00a0a") }
                                                << QByteArray("\"\xc2\xa0"
                                                              "a\"\n");
        QTest::newRow("only a space") << QStringList { " " } << QByteArray("\" \"\n");
        QTest::newRow("trailing space is not quoted") << QStringList { "a " } << QByteArray("a \n");
        // Only a field that is exactly these two characters is quoted; the next row has them at
        // either end of longer fields.
        QTest::newRow("backslash full stop") << QStringList { "\\." } << QByteArray("\"\\.\"\n");
        QTest::newRow("backslash full stop inside")
            << QStringList { "\\.x", "x\\." } << QByteArray("\\.x,x\\.\n");
        QTest::newRow("non-ASCII as UTF-8")
            << QStringList { QString::fromUtf8("Caf\u00e9") } << QByteArray("Caf\xc3\xa9\n");
        QTest::newRow("no fields") << QStringList() << QByteArray("\n");
    }
    void quotes()
    {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, line);
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        CsvWriter writer(&device);
        QVERIFY(!writer.writeRecord(fields));
        QVERIFY(!writer.flush());
        QCOMPARE(device.data(), line);
    }

    void buffersUntilFlushOrFull()
    {
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        CsvWriter writer(&device);
        const QString field(1000, QLatin1Char('x'));
        // Each record is 1001 bytes with its line feed, so four make 4004 and still fit. The fifth
        // makes 5005: one full buffer goes out and the rest waits for flush.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!writer.writeRecord({ field }));
        QCOMPARE(device.data().size(), 0);
        QVERIFY(!writer.writeRecord({ field }));
        QCOMPARE(device.data().size(), CsvWriter::bufferSize);
        QVERIFY(!writer.flush());
        QCOMPARE(device.data(), QByteArray(field.toLatin1() + '\n').repeated(5));
        QCOMPARE(writer.bytesDelivered(), writer.bytesAccepted());
    }

    void reportsDeviceErrors()
    {
        // Without Unbuffered, QFile's own buffer would take the bytes and hide the failed write.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        CsvWriter writer(&full);
        QVERIFY(!writer.writeRecord({ "a" })); // still in the buffer
        QVERIFY(writer.flush());
        QVERIFY(writer.error());
        // The error stays with the writer: a record as small as the first, which was accepted, now
        // fails.
        QVERIFY(writer.writeRecord({ "b" }));
        QCOMPARE(writer.bytesDelivered(), 0);

        QFile full2(QStringLiteral("/dev/full"));
        full2.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        CsvWriter large(&full2);
        // These 5001 bytes overfill the buffer, so writeRecord itself must report the error,
        // without a flush.
        QVERIFY(large.writeRecord({ QString(5000, QLatin1Char('y')) }));
    }
};

QTEST_APPLESS_MAIN(TestCsvWriter)
#include "tst_csv_writer.moc"
