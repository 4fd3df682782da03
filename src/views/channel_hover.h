#pragma once

#include <QString>

// The hover rectangle and finished tool-tip text of one drawn channel bar.
struct ChannelHoverRecord {
    qint32 Channel = 0;
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    QString Text;
};
