#include "store/csv_writer.h"

#include "core/never_destroyed.h"

#include <algorithm>

namespace {

constexpr char delimiter = ',';
constexpr char recordEnd = '\n';
constexpr char quote = '"';

// Rows are written by background tasks.
const QString& escapedFullStop = neverDestroyed(QStringLiteral("\\."));

QByteArray quoted(const QString& field)
{
    const QByteArray bytes = field.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append(quote);
    for (char c : bytes) {
        if (c == quote)
            out.append(quote);
        out.append(c);
    }
    out.append(quote);
    return out;
}

} // namespace

CsvWriter::CsvWriter(QIODevice* device)
    : device_(device)
{
    buffer_.reserve(bufferSize);
}

bool CsvWriter::fieldNeedsQuotes(const QString& field)
{
    if (field.isEmpty())
        return false;
    // A lone "\." ends the data in some database import formats.
    if (field == escapedFullStop)
        return true;
    for (QChar c : field)
        if (c == QLatin1Char(delimiter) || c == QLatin1Char(quote) || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            return true;
    // Readers commonly strip leading white space from unquoted fields.
    return field.front().isSpace();
}

Error CsvWriter::writeRecord(const QStringList& fields)
{
    if (err_)
        return err_;
    QByteArray record;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record.append(delimiter);
        record.append(fieldNeedsQuotes(fields[i]) ? quoted(fields[i]) : fields[i].toUtf8());
    }
    record.append(recordEnd);
    append(record);
    return err_;
}

Error CsvWriter::flush()
{
    if (err_)
        return err_;
    if (!buffer_.isEmpty()) {
        writeToDevice(buffer_.constData(), buffer_.size());
        buffer_.clear();
    }
    return err_;
}

void CsvWriter::append(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    accepted_ += left;
    while (left > 0 && !err_) {
        if (buffer_.isEmpty() && left >= bufferSize) {
            // Nothing is buffered ahead of it, so a large write goes straight through.
            writeToDevice(data, left);
            return;
        }
        const qint64 room = bufferSize - buffer_.size();
        const qint64 take = std::min(room, left);
        buffer_.append(data, static_cast<int>(take));
        data += take;
        left -= take;
        if (buffer_.size() == bufferSize) {
            writeToDevice(buffer_.constData(), buffer_.size());
            buffer_.clear();
        }
    }
}

void CsvWriter::writeToDevice(const char* data, qint64 size)
{
    // A file that takes only part of the bytes (its disk just filled up)
    // says why when it is offered the rest.
    qint64 done = 0;
    while (done < size) {
        const qint64 written = device_->write(data + done, size - done);
        if (written <= 0) {
            const QString reason = device_->errorString();
            err_ = Error::of(written < 0 ? reason : QStringLiteral("short write: %1").arg(reason));
            return;
        }
        done += written;
        delivered_ += written;
    }
}
