#pragma once

#include <QString>

// The application image inside the embedded resource bundle.
inline const QString applicationImageName = QStringLiteral(":/images/wifi-analyser.png");

// Makes the embedded resource bundle visible under ":/". Call once, before
// anything loads from it.
void registerResources();
