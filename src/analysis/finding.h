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
