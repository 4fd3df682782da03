/*
 * Builds the settings page and carries its choices into the running program. Two lists in App,
 * Interfaces and IntervalChoices, stand behind the combo boxes: a selected row is translated back
 * through them, so a combo box and its list must be refilled together. Applying writes the
 * selections into the settings record first, since saving, choosing the scanner and refilling the
 * page all read that record. Building, refreshing and applying each end in updateSettingsStatus,
 * which composes the status text from the record and the outcome message.
 */
#include "app/settings_tab.h"

#include "app/refresh_loop.h"
#include "app/startup_settings.h"
#include "app/status_scroll_area.h"
#include "core/text_rules.h"
#include "platform/hooked_widget.h"
#include "platform/line_logger.h"
#include "scan/external_programs.h"
#include "store/settings_file.h"
#include "views/palette_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each entry is at or above minimumIntervalMs, so normalisedInterval leaves it unchanged and it
// can be found again by value.
constexpr qint32 standardIntervals[] = { 1000, 2000, 3000, 5000, 10000, 15000 };
constexpr int millisecondsPerSecond = 1000;

// Reading the period normalises it in the record, so the rest of the
// program sees the same value as this page.
qint32 currentInterval(App& app)
{
    if (!app.Settings)
        return defaultIntervalMs;
    // A stored 500 becomes 3000 here, while 1000 is kept.
    app.Settings->IntervalMs = normalisedInterval(app.Settings->IntervalMs);
    return app.Settings->IntervalMs;
}

QString configuredInterface(const App& app)
{
    // Trimming makes a name of only white space count as automatic, the same rule that
    // selectInterface applies to this field.
    return app.Settings ? trimmedView(app.Settings->Interface).toString() : QString();
}

// Outside text (paths, interface names) must never be read as markup.
QLabel* newPlainLabel(const QString& text, QWidget* page)
{
    auto* label = new QLabel(text, page);
    // By default QLabel guesses the format from the text and would render tags it finds there.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QWidget* buildSettingsTab(App& app, QWidget* parent)
{
    auto* page = new HookedWidget<QWidget>(parent);
    page->setObjectName(QStringLiteral("settingsPage"));
    auto* layout = new QVBoxLayout(page);

    // Both values go into one arg call, so a percent sign with a digit inside the first value is
    // not taken for the second placeholder.
    QLabel* introduction = newPlainLabel(
        settingsIntroductionFormat.arg(listingCompanionText, listingProgramName()), page);
    introduction->setObjectName(QStringLiteral("settingsIntroduction"));
    introduction->setWordWrap(true);
    layout->addWidget(introduction);

    auto* interfaceRow = new QHBoxLayout();
    QLabel* interfaceLabel = newPlainLabel(interfaceCaption, page);
    app.InterfaceCombo = new QComboBox(page);
    // The row has no stretch, so the choice itself takes the spare width.
    app.InterfaceCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    app.RefreshButton = new QPushButton(refreshCaption, page);
    interfaceRow->addWidget(interfaceLabel);
    interfaceRow->addWidget(app.InterfaceCombo);
    interfaceRow->addWidget(app.RefreshButton);
    layout->addLayout(interfaceRow);

    auto* intervalRow = new QHBoxLayout();
    QLabel* intervalLabel = newPlainLabel(intervalCaption, page);
    app.IntervalCombo = new QComboBox(page);
    intervalRow->addWidget(intervalLabel);
    intervalRow->addWidget(app.IntervalCombo);
    intervalRow->addStretch();
    layout->addLayout(intervalRow);

    QLabel* settingsFile = newPlainLabel(
        settingsFilePrefix + (app.SettingsPath.isEmpty() ? noSettingsPathText : app.SettingsPath),
        page);
    settingsFile->setObjectName(QStringLiteral("settingsFileLabel"));
    settingsFile->setWordWrap(true);
    settingsFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(settingsFile);

    app.SettingsStatus = newPlainLabel(QString(), page);
    app.SettingsStatus->setObjectName(QStringLiteral("settingsStatus"));
    app.SettingsStatus->setWordWrap(true);
    // A long message (a listing program's output) scrolls within a few
    // lines instead of stretching the window.
    app.SettingsStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area takes the label over as its content widget, so the label's parent is no longer the
    // page; app.SettingsStatus still points to it.
    layout->addWidget(new StatusScrollArea(app.SettingsStatus, page));

    auto* applyRow = new QHBoxLayout();
    auto* applyButton = new QPushButton(applyCaption, page);
    applyButton->setObjectName(QStringLiteral("applySettingsButton"));
    applyRow->addWidget(applyButton);
    applyRow->addStretch();
    layout->addLayout(applyRow);
    layout->addStretch();

    // The handlers below run long after this function has returned, so they hold a pointer to app,
    // which has to outlive the page.
    App* appPtr = &app;
    const std::function<void()> applyStyles = [introduction, page, settingsFile, appPtr] {
        applySettingsTabStyles(introduction, page, settingsFile, *appPtr);
    };
    // The styles are applied once before the hook is set, so the change events of this first
    // styling do not run through the hook.
    applyStyles();
    page->changeHook = [applyStyles](QEvent* event, const std::function<void(QEvent*)>& base) {
        onSettingsPageChangeEvent(base, event, applyStyles);
    };

    fillIntervalChoices(app);

    // With page as the context object, both connections end when the page is destroyed.
    QObject::connect(
        app.RefreshButton, &QPushButton::clicked, page, [appPtr] { onRefreshClicked(*appPtr); });
    QObject::connect(
        applyButton, &QPushButton::clicked, page, [appPtr] { onApplySettingsClicked(*appPtr); });

    // The listing runs here, so building the page waits for it. Without a scanner the interface
    // box stays empty and the button that applies is disabled, so the empty selection cannot
    // overwrite the stored interface.
    if (app.Scanner) {
        const Error err = refreshInterfaceList(app);
        updateSettingsStatus(app, err ? buildListingFailureFormat.arg(err.Message) : QString());
    } else {
        app.InterfaceCombo->setEnabled(false);
        app.RefreshButton->setEnabled(false);
        applyButton->setEnabled(false);
        updateSettingsStatus(app, noScannerText);
    }
    return page;
}

QString listingProgramName()
{
    return externalPrograms().ListingProgram;
}

void fillIntervalChoices(App& app)
{
    if (app.IntervalCombo == nullptr)
        return;
    const qint32 current = currentInterval(app);
    app.IntervalChoices.clear();
    for (qint32 ms : standardIntervals)
        app.IntervalChoices.append(ms);
    // A period outside the standard ones, such as 7000 from the settings file, gets a row of its
    // own after 15000. Without it the page could not show the period in force, and applying would
    // replace it.
    if (!app.IntervalChoices.contains(current))
        app.IntervalChoices.append(current);
    app.IntervalCombo->clear();
    for (qint32 ms : app.IntervalChoices)
        app.IntervalCombo->addItem(formatInterval(ms));
    // The current period is in the list by now, so indexOf finds it, and its position is also its
    // row.
    app.IntervalCombo->setCurrentIndex(app.IntervalChoices.indexOf(current));
}

QString formatInterval(qint32 ms)
{
    // Normalising first makes the text name the period that would be used: 500 reads as 3 seconds.
    ms = normalisedInterval(ms);
    // 1000 gives "1 second", 2000 gives "2 seconds", and 2500 falls through to "2.5 seconds".
    if (ms % millisecondsPerSecond == 0) {
        const qint32 seconds = ms / millisecondsPerSecond;
        return seconds == 1 ? oneSecondText : wholeSecondsFormat.arg(seconds);
    }
    // The shortest exact form: the default six digits would show 10000.001 s
    // as a whole 10000 and large periods in exponent form.
    return fractionalSecondsFormat.arg(
        ms / double(millisecondsPerSecond), 0, 'f', QLocale::FloatingPointShortest);
}

Error refreshInterfaceList(App& app)
{
    QComboBox* combo = app.InterfaceCombo;
    if (combo == nullptr)
        return Error::none();
    // Row 0 is the automatic choice and row i + 1 belongs to Interfaces[i]; selectedInterfaceName
    // relies on this, so both are emptied before either is filled.
    app.Interfaces.clear();
    combo->clear();
    combo->addItem(automaticInterfaceItem);
    combo->setEnabled(true);
    if (!app.Scanner) {
        combo->setEnabled(false);
        return Error::none();
    }

    const InterfacesResult listing = app.Scanner->Interfaces();
    // Entries that come along with an error are shown too; the error itself goes back to the
    // caller, which words the message.
    app.Interfaces += listing.Interfaces;
    for (const WlanInterface& entry : qAsConst(app.Interfaces))
        combo->addItem(entry.Label.isEmpty() ? entry.Name : entry.Label);

    // The selection is restored from the record, not from the box, so a choice that has not been
    // applied is lost on a refresh.
    const QString configured = configuredInterface(app);
    if (configured.isEmpty()) {
        combo->setCurrentIndex(0);
        return listing.Err;
    }
    for (int i = 0; i < app.Interfaces.size(); ++i) {
        if (app.Interfaces[i].Name == configured) {
            combo->setCurrentIndex(i + 1);
            return listing.Err;
        }
    }
    // The configured name stays selectable even when it is not listed, so applying again does not
    // silently switch to automatic. It joins Interfaces as well to keep rows and entries in step:
    // after two listed interfaces it is Interfaces[2] in row 3.
    const WlanInterface missing { configured, missingInterfaceItemFormat.arg(configured) };
    app.Interfaces.append(missing);
    combo->addItem(missing.Label);
    combo->setCurrentIndex(combo->count() - 1);
    return listing.Err;
}

QString selectedInterfaceName(const App& app)
{
    if (app.InterfaceCombo == nullptr)
        return QString();
    const int index = app.InterfaceCombo->currentIndex();
    // Index -1 means no selection and 0 the automatic row; both yield the empty name that stands
    // for automatic in the record.
    if (index <= 0 || index - 1 >= app.Interfaces.size())
        return QString();
    return trimmedView(app.Interfaces[index - 1].Name).toString();
}

qint32 selectedIntervalMs(const App& app)
{
    if (app.IntervalCombo == nullptr)
        return defaultIntervalMs;
    const int index = app.IntervalCombo->currentIndex();
    if (index < 0 || index >= app.IntervalChoices.size())
        return defaultIntervalMs;
    return app.IntervalChoices[index];
}

void applySettings(App& app)
{
    if (!app.Settings)
        app.Settings = std::make_shared<Settings>();
    // Both selections are read before refreshInterfaceList below, which clears the interface box
    // and selects again from the record.
    app.Settings->Interface = selectedInterfaceName(app);
    app.Settings->IntervalMs = selectedIntervalMs(app);

    // A failed save does not stop the rest: the record in memory is already changed, and the
    // message says that it holds only until the program ends.
    const Error saveError = saveSettings(app.Settings.get());
    if (saveError)
        logLine(saveFailureLogFormat.arg(saveError.Message));

    // This replaces app.Scanner and updates app.MissingInterface, so it comes before the list is
    // read through the scanner, the scan is started and the status is composed.
    selectInterface(app);
    restartScanTimer(app);
    const Error listingError = refreshInterfaceList(app);
    if (app.Scanner)
        startScan(app);

    // The two failures are independent, so one message can report both.
    QString message = saveError ? applySaveFailureFormat.arg(saveError.Message) : applySuccessText;
    if (listingError)
        message += listingFailureJoint + listingError.Message;
    updateSettingsStatus(app, message);
}

void updateSettingsStatus(App& app, const QString& message)
{
    if (app.SettingsStatus == nullptr)
        return;
    const QString configured = configuredInterface(app);
    const QString interfacePart
        = configured.isEmpty() ? automaticStatusText : configuredInterfaceFormat.arg(configured);
    const QString interval = formatInterval(currentInterval(app));

    // MissingInterface describes the scanner chosen by selectInterface, not the latest refresh.
    // The four values are filled in by a single arg call, so an interface name that contains "%1"
    // is shown as it is.
    QString text = app.MissingInterface.isEmpty()
        ? settingsStatusFormat.arg(
            listingProgramName(), listingCompanionText, interval, interfacePart)
        : missingInterfaceStatusFormat.arg(
            listingProgramName(), listingCompanionText, app.MissingInterface, interval);
    if (!message.isEmpty())
        text += QLatin1Char('\n') + message;
    app.SettingsStatus->setText(text);
    // The area's height depends on the text, so it is refitted only after the new text is set.
    StatusScrollArea::refit(app.SettingsStatus);
}

void onRefreshClicked(App& app)
{
    // A refresh only reads the list again; the scanner and the configured interface stay as they
    // are.
    const Error err = refreshInterfaceList(app);
    updateSettingsStatus(
        app, err ? refreshListingFailureFormat.arg(err.Message) : refreshSuccessText);
}

void onApplySettingsClicked(App& app)
{
    applySettings(app);
}
