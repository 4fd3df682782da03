#pragma once

#include "analysis/analysis_tab.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A tab with only what the exports touch: a page of fixed size with a few
// children, painted in one solid colour so its picture can be found again,
// and the status bar along its bottom edge.
struct ExportFixture {
    static constexpr int pageWidth = 600;
    static constexpr int pageHeight = 340;
    static constexpr int statusBarHeight = 30;

    std::unique_ptr<QWidget> page;
    AnalysisTab tab;

    explicit ExportFixture(
        const QColor& background = Qt::red, const QSize& size = { pageWidth, pageHeight })
        : page(std::make_unique<QWidget>())
    {
        page->setFixedSize(size);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, background);
        page->setPalette(palette);
        (new QLabel(QStringLiteral("Findings"), page.get()))->move(200, 120);
        (new QPushButton(QStringLiteral("Start"), page.get()))->move(200, 160);
        tab.Page = page.get();
        tab.StatusBar = new QStatusBar(page.get());
        tab.StatusBar->setGeometry(
            0, size.height() - statusBarHeight, size.width(), statusBarHeight);
    }

    QString status() const { return tab.StatusBar->currentMessage(); }
};

// The names an export started now may get: the time stamp can move on
// by a few seconds while it runs on a busy machine.
inline QStringList namesAroundNow(const QString& pattern)
{
    QStringList names;
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 6; ++s)
        names << pattern.arg(now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return names;
}

// Links every name an export started now may get to /dev/full, where
// every write fails for want of space.
inline QStringList linkNamesToFullDevice(const QString& dir, const QString& pattern)
{
    QStringList paths;
    for (const QString& name : namesAroundNow(pattern)) {
        const QString path = dir + QLatin1Char('/') + name;
        QFile::link(QStringLiteral("/dev/full"), path);
        paths << path;
    }
    return paths;
}

inline QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::System, QDir::Name);
}
