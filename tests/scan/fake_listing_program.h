#pragma once

// A directory put first on PATH that holds a fake `wifi-listing`. It records
// the arguments of every call and plays back runs prepared per mode
// ("networks", "interfaces", "rescan", "probe", "relaunch"): output, exit
// status, and a shell snippet run after the output.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class FakeListingProgram {
public:
    FakeListingProgram()
        : savedPath(qgetenv("PATH"))
    {
        write(QStringLiteral("wifi-listing"), script);
        QFile::setPermissions(dir.filePath(QStringLiteral("wifi-listing")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);
    }
    ~FakeListingProgram() { qputenv("PATH", savedPath); }
    FakeListingProgram(const FakeListingProgram&) = delete;
    FakeListingProgram& operator=(const FakeListingProgram&) = delete;

    // run is 1 for the first call of that mode, 2 for the second, or "any"
    // for every call without a run of its own.
    void setRun(const QString& mode, const QString& run, const QByteArray& output,
        int exitStatus = 0, const QByteArray& shell = QByteArray())
    {
        const QString base = mode + QLatin1Char('.') + run;
        write(base + QStringLiteral(".out"), output);
        write(base + QStringLiteral(".code"), QByteArray::number(exitStatus));
        if (!shell.isEmpty())
            write(base + QStringLiteral(".sh"), shell);
    }
    void setRun(const QString& mode, int run, const QByteArray& output, int exitStatus = 0,
        const QByteArray& shell = QByteArray())
    {
        setRun(mode, QString::number(run), output, exitStatus, shell);
    }

    // One line per call: every argument in brackets.
    QStringList calls() const
    {
        QFile log(dir.filePath(QStringLiteral("calls.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList calls(const QString& firstArgument) const
    {
        const QString prefix = QLatin1Char('[') + firstArgument + QLatin1Char(']');
        QStringList matching;
        for (const QString& call : calls())
            if (call.startsWith(prefix))
                matching.append(call);
        return matching;
    }
    QString path() const { return dir.path(); }

private:
    static constexpr char script[] = R"sh(#!/bin/sh
dir=$(dirname "$0")
line=""
for a in "$@"; do line="$line[$a]"; done
printf '%s\n' "$line" >> "$dir/calls.log"
case "$1" in
  wlan) mode="$3" ;;
  *) mode="$1" ;;
esac
n=$(( $(cat "$dir/$mode.count" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$dir/$mode.count"
run="$dir/$mode.$n"
[ -e "$run.code" ] || run="$dir/$mode.any"
[ -f "$run.out" ] && cat "$run.out"
[ -f "$run.sh" ] && . "$run.sh"
[ -f "$run.code" ] && exit "$(cat "$run.code")"
exit 0
)sh";

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
};

// A network listing in the listing program's layout: one access point for
// each name, on channel 6 at 50 %.
inline QByteArray networkListing(const QStringList& names)
{
    QByteArray out = "\r\nThere are some networks currently visible.\r\n\r\n";
    int n = 0;
    for (const QString& name : names) {
        ++n;
        out += "SSID " + QByteArray::number(n) + " : " + name.toUtf8() + "\r\n";
        out += "    Network type            : Infrastructure\r\n";
        out += "    BSSID 1                 : 02:00:00:00:00:"
            + QByteArray::number(n, 16).rightJustified(2, '0') + "\r\n";
        out += "         Signal             : 50%\r\n";
        out += "         Channel            : 6\r\n\r\n";
    }
    return out;
}
