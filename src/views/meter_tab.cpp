/*
 * Builds the tab that pairs the signal meter with a check box and a list of names, and turns those
 * two controls into the meter's selected network. Both control handlers and updateMeterNetworks
 * lead to applyMeterSelection, which reads the controls afresh and asks for a repaint, so no
 * separate copy of the choice has to be kept in step.
 */
#include "views/meter_tab.h"

#include "views/signal_meter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

QWidget* buildMeterTab(App& app, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* pageLayout = new QVBoxLayout(page);
    auto* controls = new QHBoxLayout;

    app.MeterFilterCheck = new QCheckBox(meterFilterCaption);
    app.MeterFilterCheck->setParent(page);
    app.MeterFilterCheck->setChecked(false);

    app.MeterSsidCombo = new QComboBox;
    app.MeterSsidCombo->setParent(page);
    // Names change with every scan; let the box grow so a long one is not cut.
    app.MeterSsidCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Added before the signals are connected, so filling the list does not run a handler while the
    // tab is still being built.
    app.MeterSsidCombo->addItem(allNetworksText);

    App* appPtr = &app;
    QObject::connect(app.MeterFilterCheck, &QCheckBox::stateChanged, app.MeterFilterCheck,
        [appPtr](int state) { onMeterFilterToggled(*appPtr, state); });
    QObject::connect(app.MeterSsidCombo, &QComboBox::currentTextChanged, app.MeterSsidCombo,
        [appPtr](const QString& text) { onMeterSsidChanged(*appPtr, text); });

    controls->addWidget(app.MeterFilterCheck);
    controls->addWidget(app.MeterSsidCombo);
    controls->addStretch();
    pageLayout->addLayout(controls);

    app.Meter = newSignalMeterWidget(page);
    pageLayout->addWidget(app.Meter->Widget, 0);
    return page;
}

void onMeterFilterToggled(App& app, int)
{
    applyMeterSelection(app);
}

void onMeterSsidChanged(App& app, const QString&)
{
    applyMeterSelection(app);
}

// Names keep the order in which they first appear: Home, Cafe, Home and an empty name give Home,
// Cafe.
static QStringList distinctSsids(const NetworkList& networks)
{
    QStringList ssids;
    QSet<QString> taken;
    for (const NetworkRef& network : networks) {
        if (!network || network->Ssid.isEmpty() || taken.contains(network->Ssid))
            continue;
        taken.insert(network->Ssid);
        ssids.append(network->Ssid);
    }
    return ssids;
}

void updateMeterNetworks(App& app, const NetworkList& networks)
{
    if (!app.Meter)
        return;
    app.Meter->Networks = networks;
    app.Meter->Widget->update();
    QComboBox* combo = app.MeterSsidCombo;
    if (!combo)
        return;
    // Read before clear(), which drops the current text. Clearing and refilling emit
    // currentTextChanged, so the selection can pass through other values; the old name is chosen
    // again below if still listed, otherwise the first item stays current.
    const QString kept = combo->currentText();
    const QStringList ssids = distinctSsids(networks);
    combo->clear();
    combo->addItem(allNetworksText);
    combo->addItems(ssids);
    if (!kept.isEmpty()) {
        const int index = combo->findText(kept);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
    applyMeterSelection(app);
}

void applyMeterSelection(App& app)
{
    if (!app.Meter)
        return;
    // Left empty, this means no filter: the box is unticked, a control is missing, or the first
    // item is chosen.
    QString selection;
    if (app.MeterFilterCheck && app.MeterFilterCheck->isChecked()) {
        const QString text = app.MeterSsidCombo ? app.MeterSsidCombo->currentText() : QString();
        if (!text.isEmpty() && text != allNetworksText)
            selection = text;
    }
    app.Meter->SelectedSsid = selection;
    app.Meter->Widget->update();
}
