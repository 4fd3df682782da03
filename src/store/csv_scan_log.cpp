/*
 * Writes scans to a CSV file in the user's home folder, one file per opened log. Opening creates
 * the file and puts the header on disk, appending adds one batch of rows and flushes it, and
 * closing releases the writer and then the file. Mu serialises appending and closing, so the two
 * may run on different threads. A failed append is logged and not returned to the caller.
 */
#include "store/csv_scan_log.h"

#include "core/level_scale.h"
#include "core/never_destroyed.h"
#include "core/texts.h"
#include "platform/line_logger.h"
#include "platform/user_dirs.h"
#include "platform/write_target.h"
#include "scan/listing_vocabulary.h"
#include "store/csv_writer.h"

#include <QDateTime>

namespace {

// Everyone may read and write a new log, less what the umask takes away.
constexpr QFileDevice::Permissions newLogPermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther;
const QString logNameFormat = QStringLiteral("wifi-scan-%1.csv");
const QString openFailedFormat = QStringLiteral("cannot create the scan log %1: %2");
const QString headerFailedFormat = QStringLiteral("cannot write to the scan log %1: %2");
const QString closeFailedFormat = QStringLiteral("Could not close the scan log %1: %2");
// Written by the task that appends a batch of rows.
const QString& rowsFailedFormat
    = neverDestroyed(QStringLiteral("Could not write %1 of %2 rows to the scan log %3: %4"));

// The columns stand in the order in which rowRecord lists its values; a change to one needs the
// same change in the other.
const QStringList headerRecord = {
    csvTimeHeader,
    csvAuxValueAHeader,
    csvAuxValueBHeader,
    QStringLiteral("ssid"),
    QStringLiteral("bssid"),
    QStringLiteral("level_dbm"),
    QString::fromLatin1(listing::longChannelWord),
    QStringLiteral("extra"),
    QStringLiteral("signal_percent"),
};

QString integerOrEmpty(qint32 value)
{
    // Zero stands for "no value" here, so a channel of 0 gives an empty field and a channel of 6
    // gives "6". The level does not go through this: a level of 0 is written as a number.
    return value == 0 ? QString() : formatInteger(value);
}

QStringList rowRecord(
    const QString& time, const QString& valueA, const QString& valueB, const Network& row)
{
    return { time, valueA, valueB, row.Ssid, row.Bssid, formatInteger(row.Level),
        integerOrEmpty(row.Channel), integerOrEmpty(row.ExtraValue),
        formatInteger(levelToPercent(row.Level)) };
}

} // namespace

// Defined here because destroying the unique_ptr needs the complete CsvWriter, which the header
// only declares. It does not flush; closeCsvScanLog does.
CsvScanLog::~CsvScanLog() = default;

QString fileTimestamp()
{
    return QDateTime::currentDateTime().toString(fileTimestampLayout);
}

CsvScanLogResult openCsvScanLog()
{
    const PathResult home = userHomeDir();
    if (home.Err)
        return { nullptr, home.Err };
    const QString path = pathInFolder(home.Path, logNameFormat.arg(fileTimestamp()));

    // Unbuffered: the writer buffers, so a failed write shows up in its flush.
    OpenedForWriting opened = openForWriting(path,
        QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered, newLogPermissions);
    if (!opened.File) {
        const QString reason
            = opened.RefusedKind.isEmpty() ? opened.Reason : notRegularReason(opened.RefusedKind);
        // Both texts go in with one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        return { nullptr, Error::of(openFailedFormat.arg(path, reason)) };
    }
    auto log = std::make_shared<CsvScanLog>();
    log->File = std::move(opened.File);

    // The writer keeps a plain pointer to the file, so the file has to outlive it.
    log->Writer = std::make_unique<CsvWriter>(log->File.get());
    Error err = log->Writer->writeRecord(headerRecord);
    // The header is far smaller than the writer's buffer, so without this flush a file that cannot
    // be written would go unnoticed until the first batch.
    if (!err)
        err = log->Writer->flush();
    if (err) {
        log->File->close();
        return { nullptr, Error::of(headerFailedFormat.arg(path, err.Message)) };
    }
    log->Path = path;
    return { log, Error::none() };
}

void appendCsvScanLog(CsvScanLog& log, const QVector<Network>& rows, const AuxReading& reading)
{
    QMutexLocker lock(&log.Mu);
    // The log was closed before this batch got the lock; its rows are dropped without a message.
    if (!log.Writer)
        return;
    CsvWriter& writer = *log.Writer;
    // Taken once, so all rows of a batch carry the same time and can be grouped by it.
    const QString time = QDateTime::currentDateTime().toString(rowTimestampLayout);
    const QString valueA = reading.Valid ? formatReading(reading.ValueA) : QString();
    const QString valueB = reading.Valid ? formatReading(reading.ValueB) : QString();

    // Where each row ends in the byte stream: a row whose end never reached
    // the file is lost, whether its own write or a later flush failed.
    QVector<qint64> rowEnds;
    rowEnds.reserve(rows.size());
    int failed = 0;
    for (const Network& row : rows) {
        // The writer's errors are sticky: after one failure each later row, in this batch and in
        // later ones, is counted here.
        if (writer.writeRecord(rowRecord(time, valueA, valueB, row)))
            ++failed;
        else
            rowEnds.append(writer.bytesAccepted());
    }
    const Error err = writer.flush();
    // Offsets count from the start of the file, header included. If three rows end at 1150, 1210
    // and 1270 and the device stopped at 1200, the second and third are lost and the message says
    // 2 of 3.
    for (qint64 end : rowEnds)
        if (end > writer.bytesDelivered())
            ++failed;
    // A row is lost only through a writer error, so err holds the reason whenever failed is above
    // 0.
    if (failed > 0)
        logLine(rowsFailedFormat.arg(
            formatInteger(failed), formatInteger(rows.size()), log.Path, err.Message));
}

void closeCsvScanLog(CsvScanLog& log)
{
    QMutexLocker lock(&log.Mu);
    if (log.Writer) {
        // The result can be ignored: each append has already flushed its rows and logged any loss.
        log.Writer->flush();
        log.Writer.reset();
    }
    if (log.File) {
        // Clears an error left by an earlier write, so that only a failure of the close itself is
        // logged below.
        log.File->unsetError();
        log.File->close();
        if (log.File->error() != QFileDevice::NoError)
            logLine(closeFailedFormat.arg(log.Path, log.File->errorString()));
        log.File.reset();
    }
}
