/*
 * Supplies the fixed content of the information page: the guide to the tabs, the text on files and
 * folders, and the values set at build time. Both functions build their value on the first call
 * and return the same constant object from then on, so callers copy it before changing anything.
 * The template leaves the subtitle, build line, page note and icon empty for composeInfoTexts to
 * fill; its links stay empty, so a page made from it has no link row and a disabled link button.
 */
#include "build_info.h"
#include "core/texts.h"
#include "views/info_tab.h"

namespace {

// Shown through setHtml, so it must keep to the HTML subset that Qt's rich text supports. The
// heading states the number of list entries; change both together when a tab is added or removed.
const QString guideHtml = QStringLiteral(
    "<h3>The nine tabs</h3>"
    "<ol>"
    "<li><b>Radar</b>: every access point of the latest scan as a dot placed by its signal "
    "level, under a turning sweep line, with trails of earlier scans.</li>"
    "<li><b>Signal Strength</b>: the networks in a table with their signal as a bar.</li>"
    "<li><b>Signal Meter</b>: the signal of the network you follow, chosen by its name.</li>"
    "<li><b>Channel Graph</b>: the strongest signal on each channel of the chosen band.</li>"
    "<li><b>Channel Load</b>: how crowded each channel of the chosen band is.</li>"
    "<li><b>Analysis</b>: the channel and spectrum analysis tool. In its Wi-Fi mode every "
    "scan becomes a frequency grid of the chosen band; in its Sweeps mode it analyses the "
    "sweeps of a sweep producer, of which this version has only a simulated one. A waterfall, "
    "the peak level of each channel, a status line and a table of findings show the result; "
    "the buttons export it as a CSV report, an image or a PDF document.</li>"
    "<li><b>Details</b>: every access point with all values of the listing.</li>"
    "<li><b>Settings</b>: the Wi-Fi interface to scan and the scan period.</li>"
    "<li><b>Information</b>: this page.</li>"
    "</ol>"
    "<p>The Left and Right arrow keys switch tabs when no other control takes them.</p>");

// Plain text with one placeholder, %1, for the settings folder's name. QString::arg replaces only
// a percent sign followed by a number, so %APPDATA% comes through untouched.
const QString filesText = QStringLiteral(
    "Where the program keeps its files\n"
    "\n"
    "The settings are kept in the folder \"%1\" under your configuration directory: "
    "$XDG_CONFIG_HOME, or ~/.config when it is not set, on Linux; %APPDATA% on Windows. The "
    "Settings tab shows the full path of the settings file.\n"
    "\n"
    "The same folder holds the analysis tool's parameters (analysis_profile.yaml) and its "
    "session log (analysis_sessions.log), one line for every Start and Stop.\n"
    "\n"
    "The analysis tool's CSV reports, images and PDF documents are written to your home "
    "folder as wifi-analysis-<date>-<time>.csv, .png and .pdf.\n"
    "\n"
    "The networks are read from an external listing program: on Windows the system's own "
    "WLAN command-line tool, on Linux the wifi-listing program built with the analyser.");

} // namespace

const InfoTexts& infoTemplate()
{
    // Filled by position in the field order of InfoTexts. Most fields are QString, so a swapped
    // pair, such as the plain text and the HTML guide, would still compile and show up in the
    // wrong dialog.
    static const InfoTexts texts {
        programName,
        QString(),
        QString(),
        QString(),
        // The program has no web address of its own, and a path into the
        // source tree breaks once the program is moved, so there is no link.
        QString(),
        QString(),
        filesText.arg(programName),
        guideHtml,
        nullptr,
    };
    return texts;
}

// The macros must expand to string literals, because QStringLiteral works on the literal at
// compile time. QT_VERSION_STR names the Qt version the program was compiled against, which can
// differ from the library loaded at run time.
const BuildTexts& compiledBuildTexts()
{
    static const BuildTexts texts {
        QStringLiteral(WIFI_VERSION),
        QStringLiteral(WIFI_COMMIT),
        QStringLiteral(WIFI_BUILD_DATE),
        QStringLiteral(QT_VERSION_STR),
        QStringLiteral(WIFI_BUILD_NOTE),
        QStringLiteral(WIFI_BUILD_TAG),
    };
    return texts;
}
