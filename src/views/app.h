#pragma once

#include "core/network.h"
#include "core/scanner.h"
#include "core/settings.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

struct RadarWidget;
struct SignalMeterWidget;
struct ChannelGraphWidget;
struct ChannelGraphWidget2;
struct AnalysisTab;
struct CsvScanLog;
struct AuxSourceState;

// The main-window record. One exists for the life of the program; every
// handler of the window holds a pointer to it. Widgets belong to Qt's parent
// chain and are referenced here without ownership; the painted views'
// records are shared with the hooks of their widgets.
struct App {
    QMainWindow* Window = nullptr;
    QTabWidget* Tabs = nullptr;
    std::shared_ptr<RadarWidget> Radar;
    QTableWidget* NetTable = nullptr;
    QCheckBox* LogCheck = nullptr;
    std::shared_ptr<AuxSourceState> AuxHandle;
    std::function<void()> AuxStop;
    std::shared_ptr<CsvScanLog> CsvLog;
    std::atomic<qint64> LogGeneration{0};
    QTableWidget* DetailsTable = nullptr;
    std::shared_ptr<SignalMeterWidget> Meter;
    QCheckBox* MeterFilterCheck = nullptr;
    QComboBox* MeterSsidCombo = nullptr;
    QComboBox* InterfaceCombo = nullptr;
    QComboBox* IntervalCombo = nullptr;
    QLabel* SettingsStatus = nullptr;
    QPushButton* RefreshButton = nullptr;
    QVector<WlanInterface> Interfaces;
    QVector<qint32> IntervalChoices;
    std::shared_ptr<::Settings> Settings;
    QString SettingsPath;
    QString MissingInterface;
    std::shared_ptr<ChannelGraphWidget> ChannelGraph;
    QComboBox* ChannelGraphBand = nullptr;
    std::shared_ptr<ChannelGraphWidget2> ChannelGraph2;
    QComboBox* ChannelGraph2Band = nullptr;
    std::shared_ptr<AnalysisTab> Analysis;
    QWidget* InfoPage = nullptr;
    ScannerRef Scanner;
    QTimer* ScanTimer = nullptr;
    // Scans are numbered as they start; a result is shown only when no scan
    // that started later has been shown already.
    quint64 ScansStarted = 0;
    quint64 LastAppliedScan = 0;
};
