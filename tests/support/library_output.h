#pragma once

#include "stderr_capture.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every message sent through Qt's logging and everything written
// to standard error while it lives: Qt's own warnings arrive through the
// first, libpng's errors through the second.
class LibraryOutput {
public:
    LibraryOutput()
    {
        caught().clear();
        previous_ = qInstallMessageHandler(&LibraryOutput::handle);
    }
    ~LibraryOutput() { qInstallMessageHandler(previous_); }

    // Everything caught, one message a line; empty when all was quiet.
    QString text()
    {
        QStringList all = caught();
        const QByteArray written = stderr_.text();
        if (!written.isEmpty())
            all << QString::fromLocal8Bit(written);
        return all.join(QLatin1Char('\n'));
    }

private:
    static QStringList& caught()
    {
        static QStringList messages;
        return messages;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        caught().append(message);
    }

    QtMessageHandler previous_ = nullptr;
    StderrCapture stderr_;
};
