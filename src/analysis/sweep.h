#pragma once

#include <QDateTime>
#include <QVector>
#include <QtGlobal>

// Frequencies in Hz and one level per frequency. QVector shares its data
// when copied, so handing a sweep on moves no points; a later change by its
// first owner detaches that owner's copy and never reaches the analysis.
using FrequencyList = QVector<quint64>;
using LevelList = QVector<double>;

// One analysed sweep.
struct Sweep {
    FrequencyList Freqs;
    LevelList Levels;
    QDateTime Time;
    // Freqs[n / 2]; filled only in the copy that the detection works on.
    quint64 CenterHz = 0;
};
