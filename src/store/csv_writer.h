#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

// Writes comma-separated records ended by a line feed through a buffer of
// bufferSize bytes. Errors are sticky: once a write to the device fails,
// every later write and flush reports that first error and writes nothing.
class CsvWriter {
public:
    static constexpr int bufferSize = 4096;

    explicit CsvWriter(QIODevice* device);

    Error writeRecord(const QStringList& fields);
    // Hands the buffered bytes to the device.
    Error flush();
    // The first error of any write or flush so far.
    Error error() const { return err_; }

    // Bytes handed to writeRecord so far, and how many of them reached the
    // device; the difference is buffered or lost.
    qint64 bytesAccepted() const { return accepted_; }
    qint64 bytesDelivered() const { return delivered_; }

    static bool fieldNeedsQuotes(const QString& field);

private:
    void append(const QByteArray& bytes);
    void writeToDevice(const char* data, qint64 size);

    QIODevice* device_;
    QByteArray buffer_;
    Error err_;
    qint64 accepted_ = 0;
    qint64 delivered_ = 0;
};
