#pragma once

// A stand-in for the external listing program: a shell script named
// wifi-listing in a temporary folder that is put first on PATH. The script
// tells its modes apart by the number of arguments (network listing: four or
// five, interface listing: three, the other programs: one or two), and
// appends each call's argument count to calls.log beside it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class FakeListing {
public:
    FakeListing() { prependToPath(Dir.path()); }

    // Shell snippets for the network and the interface mode; the other
    // modes succeed silently.
    void write(const QByteArray& networkMode, const QByteArray& interfaceMode = "exit 0")
    {
        QFile script(Dir.filePath(QStringLiteral("wifi-listing")));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write("#!/bin/sh\n"
                     "echo \"$#\" >> \"$(dirname \"$0\")/calls.log\"\n"
                     "case $# in\n"
                     "  4|5)\n"
            + networkMode
            + "\n  ;;\n"
              "  3)\n"
            + interfaceMode
            + "\n  ;;\n"
              "esac\n"
              "exit 0\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(callsPath());
    }

    // The argument counts of the calls so far.
    QList<QByteArray> calls() const
    {
        QFile file(callsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    int callsWith(int argumentCount) const
    {
        int n = 0;
        for (const QByteArray& c : calls())
            n += c.trimmed() == QByteArray::number(argumentCount) ? 1 : 0;
        return n;
    }

    QString path() const { return Dir.path(); }

    static void prependToPath(const QString& dir)
    {
        qputenv("PATH", QFile::encodeName(dir) + ':' + qgetenv("PATH"));
    }

private:
    QString callsPath() const { return Dir.filePath(QStringLiteral("calls.log")); }
    QTemporaryDir Dir;
};

// A network listing in the listing program's format.
inline QByteArray networkListing(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += "SSID " + QByteArray::number(i + 1) + " : Fake " + QByteArray::number(i)
            + "\n"
              "    BSSID 1 : 02:00:00:00:00:"
            + QByteArray::number(10 + i)
            + "\n"
              "         Signal : "
            + QByteArray::number(40 + i)
            + "%\n"
              "         Channel : "
            + QByteArray::number(1 + i % 11) + "\n\n";
    }
    return out;
}

// A network-mode snippet that prints a listing of count networks at once.
// With two or more the scanner does not retry, so a scan ends quickly.
inline QByteArray printsNetworks(int count)
{
    return "cat <<'END'\n" + networkListing(count) + "END";
}
