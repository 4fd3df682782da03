#include "analysis/csv_report.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/export_path.h"
#include "core/texts.h"
#include "platform/user_dirs.h"
#include "scan/listing_vocabulary.h"
#include "store/aux_source.h"
#include "store/csv_writer.h"
#include "store/file_write.h"

#include <QDateTime>
#include <QStatusBar>

namespace {

// Only every sweepPointStride-th point is written, so a report stays short
// next to the plots it summarises.
constexpr int sweepPointStride = 8;

const QStringList headerRecord = {
    csvTimeHeader,
    csvAuxValueAHeader,
    csvAuxValueBHeader,
    csvKindHeader,
    csvItemHeader,
    csvFrequencyHeader,
    csvLevelHeader,
};

QString frequencyCell(quint64 hz)
{
    // Frequencies of 2^63 Hz and above would turn negative in the signed
    // integer format.
    return QString::number(hz);
}

void writeRecords(
    const AnalysisTab& tab, CsvWriter& writer, const QString& auxA, const QString& auxB)
{
    writer.writeRecord(headerRecord);
    const QString time = QDateTime::currentDateTime().toString(rowTimestampLayout);
    const auto record = [&](const QString& kind, const QString& item, const QString& frequency,
                            const QString& level) {
        writer.writeRecord({ time, auxA, auxB, kind, item, frequency, level });
    };

    const FrequencyList& freqs = tab.LastSweep.Freqs;
    const LevelList& levels = tab.LastSweep.Levels;
    // A producer may hand over fewer levels than frequencies; such a point
    // gets an empty level cell.
    for (int i = 0; i < freqs.size(); i += sweepPointStride)
        record(sweepPointKindText, sweepPointItemText, frequencyCell(freqs[i]),
            i < levels.size() ? formatFraction(levels[i]) : QString());

    const QString channelKind = QString::fromLatin1(listing::longChannelWord);
    for (auto it = tab.ChannelPeaks.cbegin(); it != tab.ChannelPeaks.cend(); ++it)
        record(channelKind, channelCellFormat.arg(formatInteger(it.key())), formatInteger(0),
            formatFraction(it.value()));

    for (const Finding& finding : tab.FindingsList)
        record(findingKindText, finding.Title, frequencyCell(finding.FreqHz),
            formatFraction(finding.Level));
}

// Writes the whole report into file; the first error of the writes or the
// flush, or an empty text.
QString writeReport(const AnalysisTab& tab, QIODevice& file)
{
    const AuxReadingResult aux = currentAuxReading(auxManager());
    const QString auxA = aux.Valid ? formatReading(aux.Reading.ValueA) : QString();
    const QString auxB = aux.Valid ? formatReading(aux.Reading.ValueB) : QString();

    CsvWriter writer(&file);
    writeRecords(tab, writer, auxA, auxB);
    return writer.flush().Message;
}

} // namespace

void exportCsvReport(AnalysisTab& tab)
{
    const PathResult home = userHomeDir();
    if (home.Err) {
        tab.StatusBar->showMessage(exportErrorFormat.arg(home.Err.Message));
        return;
    }
    const QString path = exportPath(home.Path, csvReportNamePattern);
    // Whole or not at all: a report cut short by a full disk would pass
    // for a complete one. A new file gets the permissions of a plain create.
    const WholeFileResult written = writeWholeFile(
        path, [&tab](QIODevice& file) { return writeReport(tab, file); }, std::nullopt);
    tab.StatusBar->showMessage(written ? exportErrorFormat.arg(exportFailureText(path, written))
                                       : csvReportSuccessFormat.arg(path));
}
