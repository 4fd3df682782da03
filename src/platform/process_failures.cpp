/*
 * Turns each way a run can fail into an Error by filling a fixed sentence with the program's short
 * name and, where there is one, a detail.
 */
#include "platform/process_failures.h"

#include "core/never_destroyed.h"
#include "platform/process_runner.h"

#include <QFileInfo>

namespace {

constexpr int bytesPerMiB = 1024 * 1024;

const QString& startFailedFormat = neverDestroyed(QStringLiteral("%1 could not be started (%2)"));
const QString& crashedFormat = neverDestroyed(QStringLiteral("%1 crashed"));
const QString& exitStatusFormat = neverDestroyed(QStringLiteral("%1 exited with status %2"));
const QString& timedOutFormat
    = neverDestroyed(QStringLiteral("%1 did not finish within %2 s and was stopped"));
// %2 the limit in MiB.
const QString& outputLimitFormat
    = neverDestroyed(QStringLiteral("%1 printed more than %2 MiB of output and was stopped"));
const QString& readFailedFormat
    = neverDestroyed(QStringLiteral("reading the output of %1 failed (%2)"));

QString displayName(const QString& program)
{
    // "/usr/bin/tool" gives "tool". A path that ends in a slash has no file name, so the whole
    // text is shown instead.
    const QString name = QFileInfo(program).fileName();
    return name.isEmpty() ? program : name;
}

} // namespace

Error startFailure(const QString& program, const QString& reason)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside a program name is not
    // replaced by the reason.
    return Error::of(startFailedFormat.arg(displayName(program), reason));
}

Error crashFailure(const QString& program)
{
    return Error::of(crashedFormat.arg(displayName(program)));
}

Error exitStatusFailure(const QString& program, int status)
{
    return Error::of(exitStatusFormat.arg(displayName(program), QString::number(status)));
}

Error timeOutFailure(const QString& program, int timeoutMs)
{
    // Dividing by 1000.0 keeps fractions of a second: 1500 ms reads "1.5" and 5000 ms reads "5".
    return Error::of(timedOutFormat.arg(displayName(program), QString::number(timeoutMs / 1000.0)));
}

Error outputLimitFailure(const QString& program)
{
    // Integer division: 16777216 / 1048576 gives 16. A limit that is not a whole number of MiB
    // would be shown rounded down.
    return Error::of(outputLimitFormat.arg(
        displayName(program), QString::number(runOutputLimitBytes / bytesPerMiB)));
}

Error readFailure(const QString& program, const QString& reason)
{
    return Error::of(readFailedFormat.arg(displayName(program), reason));
}
