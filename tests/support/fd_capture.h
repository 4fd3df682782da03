#pragma once

// Captures what the code under test writes to a file descriptor (standard
// output or standard error) by pointing the descriptor at a temporary file.

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

class FdCapture {
public:
    explicit FdCapture(int fd)
        : Fd(fd)
    {
        flushAll();
        File.open();
        Saved = ::dup(Fd);
        ::dup2(File.handle(), Fd);
    }
    ~FdCapture() { restore(); }

    // Stops capturing and returns everything written meanwhile.
    QByteArray finish()
    {
        restore();
        QFile reader(File.fileName());
        reader.open(QIODevice::ReadOnly);
        return reader.readAll();
    }

private:
    static void flushAll()
    {
        std::fflush(stdout);
        std::fflush(stderr);
    }
    void restore()
    {
        if (Saved < 0)
            return;
        flushAll();
        ::dup2(Saved, Fd);
        ::close(Saved);
        Saved = -1;
    }

    int Fd;
    int Saved = -1;
    QTemporaryFile File;
};
