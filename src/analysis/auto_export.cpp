/*
 * Exports the CSV report at the interval set in the profile, with one repeating timer per tab.
 */
#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"
#include "analysis/csv_report.h"

#include <QTimer>
#include <QWidget>
#include <limits>

namespace {

constexpr qint64 millisecondsPerMinute = 60000;

} // namespace

qint64 autoExportPeriodMs(qint32 minutes)
{
    // A Qt timer takes a signed 32-bit period; a larger product would wrap.
    const qint64 period = static_cast<qint64>(minutes) * millisecondsPerMinute;
    // 35792 minutes give 2147520000 ms, above the limit of 2147483647, so the limit is returned.
    return qMin<qint64>(period, std::numeric_limits<int>::max());
}

void startAutoExportTimer(AnalysisTab& tab)
{
    if (!tab.Profile || tab.Profile->AutoExportMinutes <= 0)
        return;
    // The timer is made once, with the page as its parent; a later call only restarts it with the
    // current period. It keeps the tab's address, so the tab must not move.
    if (tab.AutoExportTimer == nullptr) {
        auto* timer = new QTimer(tab.Page);
        timer->setSingleShot(false);
        AnalysisTab* record = &tab;
        QObject::connect(timer, &QTimer::timeout, timer, [record] { onAutoExportTick(*record); });
        tab.AutoExportTimer = timer;
    }
    tab.AutoExportTimer->start(static_cast<int>(autoExportPeriodMs(tab.Profile->AutoExportMinutes)));
}

void onAutoExportTick(AnalysisTab& tab)
{
    exportCsvReport(tab);
}
