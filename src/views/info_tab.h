#pragma once

#include "views/app.h"

#include <QIcon>
#include <QString>

class QWidget;

// The program-wide application icon, shown on the information page.
QIcon& applicationIcon();

// Everything the information page shows, fixed once at start-up and copied
// into each button handler.
struct InfoTexts {
    QString Title;
    QString Subtitle;
    QString BuildLine;
    QString PageNote;
    QString Link;
    QString SecondLink;
    QString PlainText;
    QString HtmlText;
    const QIcon* Icon = nullptr; // null: the application's window icon
};

// Texts fixed when the program is built; any of them may be empty.
struct BuildTexts {
    QString Subtitle;
    QString PartOne;
    QString PartTwo;
    QString PartThree;
    QString Note;
    QString Tag;
};

inline const QString infoTitleFallback = QStringLiteral("About this program");
inline const QString infoSubtitleFallback = QStringLiteral("unknown");
inline const QString infoBuildLineFallback = QStringLiteral("No build information recorded");
inline const QString buildPartOneFallback = QStringLiteral("not recorded");
inline const QString buildPartTwoFallback = QStringLiteral("undated");
inline const QString buildPartThreeFallback = QStringLiteral("unknown");
inline const QString buildLineFormat = QStringLiteral("Commit: %1 \u00b7 Built: %2 \u00b7 Qt: %3");

inline const QString infoTitleFormat
    = QStringLiteral("<span style=\"font-size:17pt; font-weight:600;\">%1</span>");
inline const QString infoSubtitlePrefix = QStringLiteral("Version ");

inline const QString infoLinksPrefix = QStringLiteral("Documents: ");
inline const QString infoFirstLinkFormat = QStringLiteral("<a href=\"%1\">%1</a>");
inline const QString infoLinksSeparator = QStringLiteral(" \u00b7 ");
inline const QString infoSecondLinkFormat = QStringLiteral("<a href=\"%1\">%1</a>");
inline const QString infoLinksSuffix = QStringLiteral("");

inline const QString infoFixedTextOne = QStringLiteral(
    "Shows the Wi-Fi networks that this computer's adapter can see, with their signal "
    "level and channel, and how crowded each channel of the 2.4 GHz and 5 GHz bands is.");
inline const QString infoFixedTextTwo = QStringLiteral(
    "The networks are read from an external listing program; the analyser reads no radio "
    "itself and never connects to a network.");
// Title, subtitle, build line, build tag, fixed text one, fixed text two,
// page note, year.
inline const QString infoPageHtmlFormat
    = QStringLiteral("<h2>%1</h2>"
                     "<p><b>Version %2</b><br>%3<br>Platform: %4</p>"
                     "<p>%5</p>"
                     "<p>%6</p>"
                     "<p><i>Build notes: %7</i></p>"
                     "<p><small>This page was put together at start-up, in %8.</small></p>");
// Title, subtitle, build line, build tag, fixed text one, fixed text two.
inline const QString infoSummaryFormat = QStringLiteral("%1, version %2\n%3\nPlatform: %4\n%5\n%6");

inline const QString copyInfoCaption = QStringLiteral("Copy summary");
inline const QString openLinkCaption = QStringLiteral("Open web page");
inline const QString htmlTextCaption = QStringLiteral("Guide to the tabs");
inline const QString plainTextCaption = QStringLiteral("Files and folders");
inline const QString htmlDialogTitle = QStringLiteral("Guide to the tabs");
inline const QString plainDialogTitle = QStringLiteral("Files and folders");
inline const QString dialogCloseCaption = QStringLiteral("Close");

inline constexpr int infoIconSize = 64;
inline constexpr int infoTextMinimumHeight = 220;
inline constexpr int infoDialogWidth = 620;
inline constexpr int infoDialogHeight = 480;

const InfoTexts& infoTemplate();
const BuildTexts& compiledBuildTexts();

QWidget* buildInfoTab(App& app, QWidget* parent);
InfoTexts buildInfoTexts();
// The template with the given build texts and icon filled in.
InfoTexts composeInfoTexts(const BuildTexts& build, const QIcon* icon);
QWidget* buildInfoPage(QWidget* parent, const InfoTexts& texts);
QString buildInfoLinksHtml(const QString& link, const QString& secondLink);
QString buildInfoPageHtml(const InfoTexts& texts);
QString buildInfoSummary(const InfoTexts& texts);
void showHtmlTextDialog(QWidget* parent, const InfoTexts& texts);
void showPlainTextDialog(QWidget* parent, const InfoTexts& texts);
void onCopyInfoClicked(const InfoTexts& texts);
void onOpenLinkClicked(const InfoTexts& texts);
void onHtmlTextButtonClicked(QWidget* page, const InfoTexts& texts);
void onPlainTextButtonClicked(QWidget* page, const InfoTexts& texts);
