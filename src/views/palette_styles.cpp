/*
 * Turns colours from the settings page's palette into style sheets for its labels. A colour
 * travels as an optional: it is looked up by role, perhaps blended with a second one, and made
 * into a name only at the end, where a fallback replaces a missing colour. Style sheets hold fixed
 * colour names, so onSettingsPageChangeEvent applies them again after a palette change.
 */
#include "views/palette_styles.h"

#include "views/app.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

constexpr int windowTextRole = QPalette::WindowText;
constexpr int midRole = QPalette::Mid;
constexpr int baseRole = QPalette::Base;
constexpr int windowRole = QPalette::Window;
constexpr int alternateBaseRole = QPalette::AlternateBase;

// Adding 0.5 before the cast rounds to the nearest integer, since channels are not negative: a =
// 0, b = 255 and t = 0.65 give 89.25, so 89.
int blendChannel(int a, int b, double t)
{
    return static_cast<int>(a * t + b * (1.0 - t) + 0.5);
}

QString nameOr(const std::optional<QColor>& color, const QString& fallback)
{
    if (!color)
        return fallback;
    // The name has the form #rrggbb, so a colour's alpha does not reach the style sheet.
    const QString name = color->name();
    return name.isEmpty() ? fallback : name;
}

} // namespace

std::optional<QColor> paletteColor(const QWidget* widget, int role)
{
    // NColorRoles is the number of roles and not a role itself, so it is refused as well.
    if (widget == nullptr || role < 0 || role >= QPalette::NColorRoles)
        return std::nullopt;
    return widget->palette().color(static_cast<QPalette::ColorRole>(role));
}

QString paletteColorName(const QWidget* widget, int role, const QString& fallback)
{
    return nameOr(paletteColor(widget, role), fallback);
}

std::optional<QColor> blendColors(
    const std::optional<QColor>& a, const std::optional<QColor>& b, double t)
{
    if (!a && !b)
        return std::nullopt;
    // With one colour missing the other is returned unblended, whatever the weight.
    if (!a)
        return b;
    if (!b)
        return a;
    // Written so that a NaN weight also lands on 0.
    if (!(t >= 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    return QColor(blendChannel(a->red(), b->red(), t), blendChannel(a->green(), b->green(), t),
        blendChannel(a->blue(), b->blue(), t), blendChannel(a->alpha(), b->alpha(), t));
}

QString blendedPaletteColorName(
    const QWidget* widget, int roleA, int roleB, double t, const QString& fallback)
{
    return nameOr(
        blendColors(paletteColor(widget, roleA), paletteColor(widget, roleB), t), fallback);
}

void applySettingsTabStyles(
    QLabel* introduction, const QWidget* page, QLabel* settingsFile, const App& app)
{
    if (introduction != nullptr)
        introduction->setStyleSheet(
            introductionStyle.arg(paletteColorName(page, windowTextRole, textFallbackColor)));
    if (settingsFile != nullptr)
        settingsFile->setStyleSheet(settingsFileStyle.arg(blendedPaletteColorName(
            page, windowTextRole, windowRole, textOnWindowBlend, dimmedTextFallbackColor)));
    const QString background = blendedPaletteColorName(
        page, alternateBaseRole, baseRole, alternateOnBaseBlend, statusBackgroundFallbackColor);
    const QString text = paletteColorName(page, windowTextRole, textFallbackColor);
    const QString frame = blendedPaletteColorName(
        page, midRole, windowRole, midOnWindowBlend, statusFrameFallbackColor);
    // One arg call fills all three placeholders, so the order must stay background, text, border.
    if (app.SettingsStatus != nullptr)
        app.SettingsStatus->setStyleSheet(statusStyle.arg(background, text, frame));
}

void onSettingsPageChangeEvent(const std::function<void(QEvent*)>& base, QEvent* event,
    const std::function<void()>& applyStyles)
{
    // The base handler runs first and for every event type, so the widget's normal change handling
    // is kept.
    base(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange)
        applyStyles();
}
