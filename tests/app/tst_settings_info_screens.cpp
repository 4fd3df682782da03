#include "app/settings_tab.h"
#include "core/texts.h"
#include "views/info_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

namespace {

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
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return p;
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
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette original = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());

        QPixmap image(64, 64);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor(42, 130, 218));
        painter.drawEllipse(4, 4, 56, 56);
        painter.end();
        applicationIcon() = QIcon(image);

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
            QCOMPARE(image.size(), QSize(1200, 680));
            const QString path = QString("%1/screenshot-tab%2-%3.png")
                                     .arg(TEST_BUILD_DIR, QString::number(8 + i), suffix);
            QVERIFY(image.save(path));
        }
        QApplication::setPalette(original);
    }
};

QTEST_MAIN(TestSettingsInfoScreens)
#include "tst_settings_info_screens.moc"
