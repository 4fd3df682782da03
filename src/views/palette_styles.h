#pragma once

#include "views/meter_geometry.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QLabel;
class QWidget;
struct App;

// Blend weights: the share of the first colour. The frame's weight is the
// signal meter's pulse span: one value serves both.
inline constexpr double textOnWindowBlend = 0.65;
inline constexpr double alternateOnBaseBlend = 0.75;
inline constexpr double midOnWindowBlend = pulseSpan;

// Used when the palette gives no colour.
inline const QString textFallbackColor = QStringLiteral("#1f1f1f");
inline const QString dimmedTextFallbackColor = QStringLiteral("#5c5c5c");
inline const QString statusBackgroundFallbackColor = QStringLiteral("#f2f2f2");
inline const QString statusFrameFallbackColor = QStringLiteral("#a6a6a6");

inline const QString introductionStyle = QStringLiteral("QLabel { color: %1; }");
inline const QString settingsFileStyle = QStringLiteral("QLabel { color: %1; }");
inline const QString statusStyle = QStringLiteral(
    "QLabel { background-color: %1; color: %2; border: 1px solid %3; border-radius: 4px; "
    "padding: 8px; }");

// role is a QPalette::ColorRole number; none for an unset widget or a number
// that names no role.
std::optional<QColor> paletteColor(const QWidget* widget, int role);
QString paletteColorName(const QWidget* widget, int role, const QString& fallback);
// t is the weight of a, clamped to [0, 1]; a missing colour yields the other.
std::optional<QColor> blendColors(
    const std::optional<QColor>& a, const std::optional<QColor>& b, double t);
QString blendedPaletteColorName(
    const QWidget* widget, int roleA, int roleB, double t, const QString& fallback);

// Colours come from the page's palette, not the labels' own, so the three
// labels follow the page when it or the application changes palette.
void applySettingsTabStyles(
    QLabel* introduction, const QWidget* page, QLabel* settingsFile, const App& app);
void onSettingsPageChangeEvent(const std::function<void(QEvent*)>& base, QEvent* event,
    const std::function<void()>& applyStyles);
