#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Something a detection pass (or the sweep producer) found; keyed by Title.
struct Finding {
    QString Title;
    qint32 Kind = 0;
    quint64 FreqHz = 0;
    qint64 TemplateValue = 0;
    double Level = 0;
    double Occupancy = 0;
    QDateTime FirstSeen;
    QDateTime LastSeen;
    double Score = 0;
    QString Note;
};
// Its members may be moved in memory as they are, so inserting into a list
// of thousands of findings moves bytes instead of copying each finding.
Q_DECLARE_TYPEINFO(Finding, Q_MOVABLE_TYPE);
