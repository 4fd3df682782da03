/*
 * Checks how the settings tab derives its colours from a palette and when it applies them again.
 * The tests climb in steps: blendColors alone, then the functions that turn palette roles into
 * colour names, then applySettingsTabStyles, which puts such names into the style sheets of three
 * labels. Without a page, or with a role outside the palette, the given fallback has to appear
 * instead. The last test drives the change event handler with recording callbacks, to fix both the
 * order of its calls and the events that restyle.
 */
#include "platform/hooked_widget.h"
#include "views/app.h"
#include "views/palette_styles.h"

#include <QLabel>
#include <QPalette>
#include <QtTest>

using OptColor = std::optional<QColor>;
// Lets the optional colour travel in a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(OptColor)

namespace {

// Sets the roles that the sheets draw on. Without a group argument setColor sets a role for all
// colour groups, so the result does not depend on whether a widget is active or disabled.
QPalette paletteWith(const QColor& windowText, const QColor& window, const QColor& base,
    const QColor& alternateBase, const QColor& mid)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternateBase);
    palette.setColor(QPalette::Mid, mid);
    return palette;
}

} // namespace

class TestPaletteStyles : public QObject {
    Q_OBJECT
private slots:
    void blendColors_data()
    {
        QTest::addColumn<OptColor>("a");
        QTest::addColumn<OptColor>("b");
        QTest::addColumn<double>("t");
        QTest::addColumn<OptColor>("expected");
        const QColor red(255, 0, 0);
        const QColor black(0, 0, 0);
        const QColor first(200, 100, 40, 255);
        const QColor second(10, 20, 30, 0);
        QTest::newRow("half of 255 and 0 rounds up to 128")
            << OptColor(red) << OptColor(black) << 0.5 << OptColor(QColor(128, 0, 0));
        // Shows how rounding works: 0.5 is added and the fraction dropped, so 25 + 0.5 = 25.5
        // gives 25. Rounding that sum again would give 26.
        QTest::newRow("quarter of 100 and 0 drops the fraction of 25.5")
            << OptColor(QColor(100, 0, 0)) << OptColor(black) << 0.25 << OptColor(QColor(25, 0, 0));
        // The second colour has alpha 0, so alpha has to blend like the rest: 255 / 2 + 0.5 = 128.
        // A blend that kept the first alpha would give 255.
        QTest::newRow("every channel, alpha too")
            << OptColor(first) << OptColor(second) << 0.5 << OptColor(QColor(105, 60, 35, 128));
        QTest::newRow("weight 1 is the first colour")
            << OptColor(first) << OptColor(second) << 1.0 << OptColor(first);
        QTest::newRow("weight 0 is the second colour")
            << OptColor(first) << OptColor(second) << 0.0 << OptColor(second);
        // Without the limit, red would come out as 200 * -0.7 + 10 * 1.7 = -123, which is no valid
        // channel value.
        QTest::newRow("weight below 0 acts as 0")
            << OptColor(first) << OptColor(second) << -0.7 << OptColor(second);
        QTest::newRow("weight above 1 acts as 1")
            << OptColor(first) << OptColor(second) << 3.0 << OptColor(first);
        // The weight plays no part when one side is missing; 0.9 would otherwise lean towards the
        // first colour.
        QTest::newRow("first missing gives the second unchanged")
            << OptColor() << OptColor(second) << 0.9 << OptColor(second);
        QTest::newRow("second missing gives the first unchanged")
            << OptColor(first) << OptColor() << 0.1 << OptColor(first);
        QTest::newRow("both missing gives none") << OptColor() << OptColor() << 0.5 << OptColor();
    }
    void blendColors()
    {
        QFETCH(OptColor, a);
        QFETCH(OptColor, b);
        QFETCH(double, t);
        QFETCH(OptColor, expected);
        // The slot has the same name as the function under test, so the call needs the global
        // qualifier.
        const OptColor blend = ::blendColors(a, b, t);
        // Has to come before the colours are compared: a mismatch returns here, so blend is not
        // dereferenced while empty.
        QCOMPARE(blend.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(blend->rgba(), expected->rgba());
    }

    // The weights are shares of the first colour in a blend. All lie strictly between one half and
    // 1, so the first colour prevails without hiding the second.
    void weightsKeepTheirOrder()
    {
        QVERIFY(0.5 < textOnWindowBlend);
        QVERIFY(textOnWindowBlend < alternateOnBaseBlend);
        QVERIFY(alternateOnBaseBlend < midOnWindowBlend);
        QVERIFY(midOnWindowBlend < 1.0);
    }

    void colorNamesFromThePalette()
    {
        QWidget widget;
        widget.setPalette(
            paletteWith(QColor("#102030"), QColor("#f0f0f0"), Qt::white, Qt::white, Qt::gray));
        QCOMPARE(paletteColorName(&widget, QPalette::WindowText, "#ffffff"), QString("#102030"));
        QCOMPARE(paletteColorName(nullptr, QPalette::WindowText, "#abcdef"), QString("#abcdef"));
        // -1 and NColorRoles lie just outside the valid roles, one on each side, and both have to
        // yield the fallback.
        QCOMPARE(paletteColorName(&widget, -1, "#abcdef"), QString("#abcdef"));
        QCOMPARE(paletteColorName(&widget, QPalette::NColorRoles, "#abcdef"), QString("#abcdef"));
        // (16 + 240) / 2 + 0.5, (32 + 240) / 2 + 0.5, (48 + 240) / 2 + 0.5, fractions dropped.
        QCOMPARE(blendedPaletteColorName(
                     &widget, QPalette::WindowText, QPalette::Window, 0.5, "#ffffff"),
            QColor(128, 136, 144).name());
        // The fallback comes back as it was given and is not blended with anything.
        QCOMPARE(blendedPaletteColorName(
                     nullptr, QPalette::WindowText, QPalette::Window, 0.5, "#abcdef"),
            QString("#abcdef"));
    }

    // The three sheets take their colours from the page, whatever the labels'
    // own palettes say.
    void stylesComeFromThePagePalette()
    {
        QWidget page;
        // Five different greys, so a sheet that used the wrong role would show another colour.
        page.setPalette(paletteWith(QColor(0, 0, 0), QColor(200, 200, 200), QColor(255, 255, 255),
            QColor(100, 100, 100), QColor(50, 50, 50)));
        auto* introduction = new QLabel(&page);
        auto* settingsFile = new QLabel(&page);
        App app;
        app.SettingsStatus = new QLabel(&page);
        // A decoy: if the label's own palette were read, red would turn up in the sheet.
        introduction->setPalette(paletteWith(Qt::red, Qt::red, Qt::red, Qt::red, Qt::red));

        applySettingsTabStyles(introduction, &page, settingsFile, app);

        // Drops the fraction, so callers add 0.5 first to match the rounding of blendColors.
        const auto grey = [](double v) { return QColor(int(v), int(v), int(v)).name(); };
        QCOMPARE(introduction->styleSheet(), introductionStyle.arg("#000000"));
        // The page text is black and adds nothing, so just the window's share of 200 is left. A
        // weight of 0.75, for example, would give 50.5 and so 50.
        QCOMPARE(settingsFile->styleSheet(),
            settingsFileStyle.arg(grey(200 * (1 - textOnWindowBlend) + 0.5)));
        // The placeholders take background, text and frame in this order: alternate base over
        // base, plain window text, mid over window.
        QCOMPARE(app.SettingsStatus->styleSheet(),
            statusStyle.arg(
                grey(100 * alternateOnBaseBlend + 255 * (1 - alternateOnBaseBlend) + 0.5),
                "#000000", grey(50 * midOnWindowBlend + 200 * (1 - midOnWindowBlend) + 0.5)));
    }

    // The labels have a parent with a palette of its own, yet a null page has to lead to the
    // fallbacks. The holder is there to delete the labels.
    void withoutPageEveryFallbackIsUsed()
    {
        QWidget holder;
        auto* introduction = new QLabel(&holder);
        auto* settingsFile = new QLabel(&holder);
        App app;
        app.SettingsStatus = new QLabel(&holder);
        applySettingsTabStyles(introduction, nullptr, settingsFile, app);
        QCOMPARE(introduction->styleSheet(), introductionStyle.arg(textFallbackColor));
        QCOMPARE(settingsFile->styleSheet(), settingsFileStyle.arg(dimmedTextFallbackColor));
        QCOMPARE(app.SettingsStatus->styleSheet(),
            statusStyle.arg(
                statusBackgroundFallbackColor, textFallbackColor, statusFrameFallbackColor));
    }

    void changeEvent_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("restyles");
        QTest::newRow("application palette change")
            << int(QEvent::ApplicationPaletteChange) << true;
        QTest::newRow("palette change") << int(QEvent::PaletteChange) << true;
        QTest::newRow("font change") << int(QEvent::FontChange) << false;
        QTest::newRow("enabled change") << int(QEvent::EnabledChange) << false;
        QTest::newRow("style change") << int(QEvent::StyleChange) << false;
    }
    void changeEvent()
    {
        QFETCH(int, type);
        QFETCH(bool, restyles);
        QStringList calls;
        QEvent event(static_cast<QEvent::Type>(type));
        // The recorded list fixes the order, base handler before styles. Comparing addresses also
        // makes sure that the very same event object is passed on.
        onSettingsPageChangeEvent([&](QEvent* e) { calls << (e == &event ? "base" : "other"); },
            &event, [&] { calls << "styles"; });
        const QStringList expected
            = restyles ? QStringList { "base", "styles" } : QStringList { "base" };
        QCOMPARE(calls, expected);
    }
};

QTEST_MAIN(TestPaletteStyles)
#include "tst_palette_styles.moc"
