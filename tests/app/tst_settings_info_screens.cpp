/*
 * Builds the settings and information tabs without the main window, saves a picture of each in a
 * light and a dark palette, and checks the pictures by counting pixels. The checks are
 * deliberately coarse: a dominant page colour of the right lightness, enough contrasting pixels,
 * and labels and buttons that fit. A made-up application icon, settings record and scanner supply
 * the content, and they must be in place before the tabs are built from them.
 */
#include "../support/pixel_counts.h"
#include "app/settings_tab.h"
#include "core/texts.h"
#include "views/info_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPair>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

namespace {

// Offers a fixed list of interfaces, so the pictures do not depend on the hardware of the machine.
// Its first entry is the interface that the case stores in the settings.
class ListedScanner : public Scanner {
public:
    InterfacesResult Interfaces() const override
    {
        return { { { "wlan0", "wlan0 (Intel Wi-Fi 6 AX200 \u00b7 connected)" },
                     { "wlp3s0", "wlp3s0 (disconnected)" } },
            Error::none() };
    }
    ScanResult Scan() const override { return {}; }
};

QPalette darkPalette()
{
    // Starts from the application's current palette, so a role that is not set below keeps its
    // present colour.
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(55, 55, 60));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Mid, QColor(90, 90, 96));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(110, 170, 255));
    // Must follow the general ButtonText line: setColor without a group sets all groups and would
    // overwrite the disabled shade.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return p;
}

// The colour that covers most of the picture, and how many pixels it covers.
QPair<QColor, int> dominantColour(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // An image without pixels gives black with a count of 0. On a tie the colour visited first
    // wins, and QHash promises no order.
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > count) {
            most = it.key();
            count = it.value();
        }
    return { QColor(most), count };
}

// Pixels far from the page colour: text, frames and the icon.
int inkPixels(const QImage& image, const QColor& window)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // On the dark page, with a lightness of about 46, text at 230 differs by 184 and
            // counts, while the Mid shade at 93 differs by only 47 and does not.
            count += qAbs(c.lightness() - window.lightness()) > 80 ? 1 : 0;
        }
    return count;
}

// Every label and button that is shown lies inside the tab widget, and
// each label has room for its text.
void checkControlsInside(QWidget* page, QTabWidget& tabs, const QString& name)
{
    const QRect inside = tabs.rect();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Widgets on a tab that is not current are not visible and would be skipped, so the caller
        // must select the page first.
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)))
            continue;
        const QRect at(w->mapTo(&tabs, QPoint(0, 0)), w->size());
        // A failure returns from this helper only; the case is marked as failed, but its caller
        // goes on.
        QVERIFY2(inside.contains(at), qPrintable(name + ": " + w->objectName()));
        // Labels that wrap are left out, because they can break their text over several lines
        // instead of needing its full width.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                qPrintable(name + ": " + label->text()));
    }
}

} // namespace

// Writes the settings and information tabs as a person sees them, in a
// light and a dark palette, to the build folder.
class TestSettingsInfoScreens : public QObject {
    Q_OBJECT
private slots:
    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        // Fusion takes its colours from the palette, which native styles may not do.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // The palette belongs to the whole application, so it is kept here and put back at the end
        // for the next row.
        const QPalette original = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());

        QPixmap image(64, 64);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor(42, 130, 218));
        painter.drawEllipse(4, 4, 56, 56);
        // The painter must let go of the pixmap before an icon is made from it.
        painter.end();
        applicationIcon() = QIcon(image);

        // Declared before the tab widget, so the pages are destroyed while the record they were
        // built from still exists.
        App app;
        app.Settings = std::make_shared<Settings>(Settings { "wlan0", 2500 });
        app.SettingsPath = "/home/user/.config/" + programName + "/settings.yaml";
        app.Scanner = std::make_shared<ListedScanner>();
        QTabWidget tabs;
        tabs.resize(1200, 680);
        tabs.addTab(buildSettingsTab(app, &tabs), settingsTabLabel);
        tabs.addTab(buildInfoTab(app, &tabs), infoTabLabel);
        updateSettingsStatus(app, applySuccessText);
        tabs.show();

        const QString suffix = dark ? "dark" : "light";
        for (int i = 0; i < tabs.count(); ++i) {
            tabs.setCurrentIndex(i);
            const QImage image = tabs.grab().toImage();
            // The grabbed picture is measured in device pixels, so this size holds at a scale
            // factor of one.
            QCOMPARE(image.size(), QSize(1200, 680));
            // Numbers the files 8 and 9, the places of these two tabs in the main window when
            // counted from one.
            const QString path = QString("%1/screenshot-tab%2-%3.png")
                                     .arg(TEST_BUILD_DIR, QString::number(8 + i), suffix);
            QVERIFY(image.save(path));

            // Not blank: a plain page in the palette's shade, with text and
            // frames on it.
            const int area = image.width() * image.height();
            const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
            const QPair<QColor, int> page = dominantColour(rgb);
            // Of 816000 pixels, more than 272000 must share one colour, but not all of them, as a
            // blank picture would.
            QVERIFY2(page.second > area / 3 && page.second < area, qPrintable(path));
            QVERIFY2(dark ? page.first.lightness() < 100 : page.first.lightness() > 180,
                qPrintable(path + ": " + page.first.name()));
            QVERIFY2(inkPixels(rgb, page.first) > 2000, qPrintable(path));
            checkControlsInside(tabs.widget(i), tabs, path);
        }
        // The information page shows the application image.
        tabs.setCurrentIndex(1);
        const QImage info = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Looks for the colour of the circle drawn above. At its full 56 pixels across, the circle
        // covers about 2460 pixels, so the limit leaves room for smoothed edges.
        QVERIFY(pixelsOf(info, QColor(42, 130, 218)) > 1000);
        QApplication::setPalette(original);
    }
};

QTEST_MAIN(TestSettingsInfoScreens)
#include "tst_settings_info_screens.moc"
