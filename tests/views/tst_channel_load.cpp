/*
 * Tests the channel load view, from the load sums and bar colours to the finished picture and its
 * tool tips. A network adds 1 to its own channel and 0.5 to the channel on either side, and bars
 * are scaled to the highest load. Most tests set the band key and networks on a view, call
 * paint(), and then compare the hover records or the pixels. The order matters, because a paint is
 * what brings the records up to date.
 */
#include "channel_test_support.h"

#include "views/channel_load.h"
#include "views/channel_slots.h"

#include <QToolTip>
#include <QtTest>

// 1090 x 590 gives a 1000 x 500 plot.
static constexpr int wideW = 1090;
static constexpr int wideH = 590;
// A double, because bar heights in the hover records are fractions of it, such as a third of 500.
static constexpr double plotH = 500;

// Takes the load as text, so the tests also fix its format of one decimal, as in "1.0".
static QString loadLine(const QString& load)
{
    return QStringLiteral("Load: %1 (1 per network on the channel, 0.5 per network next to it)")
        .arg(load);
}

// What a bar of relative load f looks like over the background.
static QRgb blendedBar(double f)
{
    const QColor bar = channelLoadBarColor(f);
    const QColor bg(loadBackgroundColor);
    // Ordinary source-over blending. A relative load of 0.5 has alpha 140, so the bar counts for
    // about 0.55 of the result and the background for 0.45.
    const double a = bar.alpha() / 255.0;
    auto mix = [a](int top, int under) { return qRound(top * a + under * (1 - a)); };
    return qRgb(mix(bar.red(), bg.red()), mix(bar.green(), bg.green()), mix(bar.blue(), bg.blue()));
}

// Allows two steps per colour channel, since the painter's integer blending may round differently
// from the floating-point sum above.
static bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2
        && qAbs(qBlue(a) - qBlue(b)) <= 2;
}

class TestChannelLoad : public QObject {
    Q_OBJECT
    std::shared_ptr<ChannelGraphWidget2> view;

    // Renders the widget, which also rebuilds the hover records. Call it after changing the
    // networks, the band or the size and before reading the records.
    QImage paint() { return render(view->Widget); }
    // Returns null for a channel without a bar. The pointer leads into the view's list, so do not
    // keep it across another paint().
    const ChannelHoverRecord* hoverOf(int channel) const
    {
        for (const ChannelHoverRecord& h : view->Hovers)
            if (h.Channel == channel)
                return &h;
        return nullptr;
    }
    QVector<int> hoverChannels() const
    {
        QVector<int> channels;
        for (const ChannelHoverRecord& h : view->Hovers)
            channels.append(h.Channel);
        return channels;
    }

private slots:
    void init()
    {
        // Built without a parent, so cleanup() has to delete the widget itself.
        view = newChannelGraphWidget2(nullptr);
        view->Widget->resize(wideW, wideH);
    }
    void cleanup()
    {
        // Qt keeps one tool tip for the whole application, so a tip left up would still be there
        // in the next test.
        QToolTip::hideText();
        // Deleted while the view it draws from still exists; the view is released right after.
        delete view->Widget;
        view.reset();
    }

    void startsOnDefaultBand()
    {
        QCOMPARE(view->BandKey, defaultBandKey);
        QCOMPARE(view->Widget->minimumSize(), QSize(400, 300));
        // Without mouse tracking a widget gets move events just while a button is held, and
        // hovering would bring up no tip.
        QVERIFY(view->Widget->hasMouseTracking());
    }

    void barColourStaysInRange_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("smallest") << 0.0 << QColor(255, 130, 0, 40);
        QTest::newRow("half") << 0.5 << QColor(255, 180, 0, 140);
        QTest::newRow("largest") << 1.0 << QColor(255, 230, 0, 240);
        // Green runs from 130 to 230 and alpha from 40 to 240. At 0.333 they come to 163.3 and
        // 106.6, and the expected alpha of 106 shows that the fraction is cut off, not rounded.
        QTest::newRow("fraction dropped") << 0.333 << QColor(255, 163, 0, 106);
    }
    void barColourStaysInRange()
    {
        QFETCH(double, f);
        QFETCH(QColor, colour);
        QCOMPARE(channelLoadBarColor(f), colour);
    }

    void oneNetworkLoadsItsNeighbours()
    {
        view->Networks = { makeNetwork("Home", -55, 6, "b6") };
        const QImage image = paint();
        QCOMPARE(hoverChannels(), QVector<int>({ 5, 6, 7 }));
        // Channel 6 has the highest load, 1.0, and fills the plot's 500 pixels. Its neighbours
        // have 0.5 and reach 250.
        QCOMPARE(hoverOf(6)->Height, plotH);
        QCOMPARE(hoverOf(5)->Height, plotH / 2);
        QCOMPARE(hoverOf(7)->Height, plotH / 2);
        // Channel 5 carries load although no network uses it, so its tip states the load, counts
        // zero networks and lists no names.
        QCOMPARE(renderedLines(hoverOf(5)->Text),
            QStringList({ "Channel 5", loadLine("0.5"), "Networks on this channel: 0" }));
        QCOMPARE(renderedLines(hoverOf(6)->Text),
            QStringList({ "Channel 6", loadLine("1.0"), "Networks on this channel: 1",
                "Home  (b6)  -55 dBm" }));

        // The 2.4 GHz band has 14 slots, counted from 0, so channel 6 is slot 5 and channel 5 is
        // slot 4.
        const SlotLayout l = slotLayout(view->Widget->size(), 14);
        // Three pixels above the base line, inside the bars and clear of the line itself.
        const int bottom = l.Base - 3;
        const int centre6 = static_cast<int>(barGeometry(l, 5, 1).Centre);
        const int centre5 = static_cast<int>(barGeometry(l, 4, 0.5).Centre);
        QVERIFY(near(rgbAt(image, centre6, bottom), blendedBar(1.0)));
        QVERIFY(near(rgbAt(image, centre5, bottom), blendedBar(0.5)));
        // A full bar reaches the top of the plot, a half one does not.
        QVERIFY(near(rgbAt(image, centre6, static_cast<int>(graphMargin) + 2), blendedBar(1.0)));
        // Samples three pixels above the top of the half bar, where the background must be
        // untouched. The mask removes the alpha byte before the comparison.
        QCOMPARE(rgbAt(image, centre5, static_cast<int>(graphMargin + plotH / 2) - 3),
            loadBackgroundColor & 0xffffffu);
    }

    void edgeChannelsLoadUndrawnNumbers()
    {
        // Channel 0 belongs to no band and must add nothing. Channels 1 and 14 load themselves and
        // 0, 2, 13 and 15, which makes the six entries expected below. Had channel 0 counted, its
        // entry would be 1.5 instead of 0.5.
        const QHash<qint64, double> loads = channelLoads(
            { makeNetwork("a", -60, 1), makeNetwork("b", -60, 14), makeNetwork("c", -60, 0) },
            defaultBandKey);
        QCOMPARE(loads.value(0), 0.5);
        QCOMPARE(loads.value(15), 0.5);
        QCOMPARE(loads.value(1), 1.0);
        QCOMPARE(loads.size(), 6);
        // With no loads the maximum is 1 and not 0, so it can be used as a divisor for the bar
        // heights.
        QCOMPARE(maxChannelLoad({}), 1.0);
        // The upper neighbour of the largest 32-bit channel is 2147483648, which does not fit in
        // 32 bits. The keys are 64-bit so that this sum cannot overflow.
        const QHash<qint64, double> extreme = channelLoads(
            { makeNetwork("max", -60, std::numeric_limits<qint32>::max()) }, fiveGhzBandKey);
        QCOMPARE(extreme.value(qint64(std::numeric_limits<qint32>::max()) + 1), 0.5);
    }

    void offListLoadsRaiseTheMaximum_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QVector<int>>("bars");
        // Channel 120 has no bar here, but its load of 3 still sets the scale, so the single
        // network on 36 reaches a third of the plot. Channels 35 and 37 are loaded as well and
        // have no bar either.
        QTest::newRow("three on 120 and one on 36")
            << fiveGhzBandKey << QList<int> { 120, 120, 120, 36 } << 36 << 1.0 / 3
            << QVector<int> { 36 };
        QTest::newRow("three on 15 and one on 36")
            << fiveGhzBandKey << QList<int> { 15, 15, 15, 36 } << 36 << 1.0 / 3
            << QVector<int> { 36 };
        // Channels 1 and 14 carry 1.0, and their drawn neighbours 2 and 13 carry 0.5. The loads on
        // 0 and 15 fall outside the band's slots.
        QTest::newRow("2.4 GHz edges")
            << defaultBandKey << QList<int> { 1, 14 } << 2 << 0.5 << QVector<int> { 1, 2, 13, 14 };
        // Channel 6 has no network of its own but gets 0.5 from each side, and the sum of 1.0
        // equals the load of 5 and 7.
        QTest::newRow("overlapping neighbours add up")
            << defaultBandKey << QList<int> { 5, 7 } << 6 << 1.0 << QVector<int> { 4, 5, 6, 7, 8 };
        // If the two networks on channel 6 counted here, the maximum would be 2 and the bar on 36
        // would drop to half height.
        QTest::newRow("other band ignored")
            << fiveGhzBandKey << QList<int> { 6, 6, 36 } << 36 << 1.0 << QVector<int> { 36 };
    }
    void offListLoadsRaiseTheMaximum()
    {
        QFETCH(QString, key);
        QFETCH(QList<int>, channels);
        QFETCH(int, drawn);
        QFETCH(double, fraction);
        QFETCH(QVector<int>, bars);
        view->BandKey = key;
        NetworkList list;
        for (int ch : channels)
            list.push_back(makeNetwork("n", -60, ch));
        view->Networks = list;
        paint();
        QCOMPARE(hoverChannels(), bars);
        // Stops the test before the null pointer is followed when the channel has no bar.
        QVERIFY(hoverOf(drawn));
        // A third of 500 has no exact binary value, so the heights are compared with a relative
        // tolerance.
        QVERIFY(qFuzzyCompare(hoverOf(drawn)->Height, fraction * plotH));
    }

    void toolTipListsFirstSixMembers_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("lastLine");
        // Names are numbered from 0 and levels fall by one from -40, so the sixth entry is net5 at
        // -45 dBm. Six members fit without a closing line; from the seventh on, a line counts the
        // rest.
        QTest::newRow("exactly six") << 6 << "net5  (aa:05)  -45 dBm";
        QTest::newRow("seven") << 7 << "\u2026 and 1 more";
        QTest::newRow("eight") << 8 << "\u2026 and 2 more";
    }
    void toolTipListsFirstSixMembers()
    {
        QFETCH(int, members);
        QFETCH(QString, lastLine);
        NetworkList list;
        for (int m = 0; m < members; ++m)
            list.push_back(makeNetwork(QStringLiteral("net%1").arg(m), -40 - m, 40,
                QStringLiteral("aa:%1").arg(m, 2, 10, QLatin1Char('0'))));
        view->BandKey = fiveGhzBandKey;
        view->Networks = list;
        paint();
        QCOMPARE(hoverChannels(), QVector<int>({ 40 }));
        const QStringList lines = renderedLines(view->Hovers.at(0).Text);
        QCOMPARE(lines.value(2), QStringLiteral("Networks on this channel: %1").arg(members));
        QCOMPARE(lines.value(3), QStringLiteral("net0  (aa:00)  -40 dBm"));
        // Seven members give 3 heading lines, 6 names and 1 closing line, 10 in all.
        QCOMPARE(lines.size(), 3 + qMin(members, 6) + (members > 6 ? 1 : 0));
        QCOMPARE(lines.last(), lastLine);
    }

    void toolTipCutsLongNames_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("shown");
        // Names of up to 22 characters stay whole. A longer one keeps its first 19 and ends in an
        // ellipsis, so 23 characters shrink to 20. The accented row shows that characters are
        // counted and not UTF-8 bytes, of which it would have 46.
        QTest::newRow("22 characters whole") << QString(22, 'a') << QString(22, 'a');
        QTest::newRow("23 characters cut") << QString(23, 'b') << QString(19, 'b') + "\u2026";
        QTest::newRow("23 accented letters cut")
            << QString(23, QChar(0x00e9)) << QString(19, QChar(0x00e9)) + "\u2026";
    }
    void toolTipCutsLongNames()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, shown);
        view->Networks = { makeNetwork(ssid, -60, 1, "b1") };
        paint();
        QCOMPARE(
            renderedLines(hoverOf(1)->Text).value(3), shown + QStringLiteral("  (b1)  -60 dBm"));
    }

    void noNetworkOfTheBandDrawsNoBars_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("2.4 GHz, only 5 GHz heard") << defaultBandKey << 36 << 14;
        QTest::newRow("5 GHz, only 2.4 GHz heard") << fiveGhzBandKey << 6 << 21;
        // Channel 0 stands for a network without a channel and must not turn up in the 2.4 GHz
        // view.
        QTest::newRow("no channel given") << defaultBandKey << 0 << 14;
    }
    void noNetworkOfTheBandDrawsNoBars()
    {
        QFETCH(QString, key);
        QFETCH(int, channel);
        QFETCH(int, slotCount);
        view->BandKey = key;
        view->Networks = { makeNetwork("Elsewhere", -40, channel) };
        const QImage image = paint();
        QVERIFY(view->Hovers.isEmpty());
        const SlotLayout l = slotLayout(view->Widget->size(), slotCount);
        // Starts one pixel inside the frame and is two pixels smaller than the plot each way, so
        // the frame's own lines do not count as ink.
        const QRect plotInside(static_cast<int>(graphMargin) + 1, static_cast<int>(graphMargin) + 1,
            static_cast<int>(l.PlotW) - 2, static_cast<int>(l.PlotH) - 2);
        QVERIFY(!anyInk(image, plotInside, loadBackgroundColor));
        // Puts up a tip first, so that the handler has something to take down when the mouse is
        // over no bar.
        QToolTip::showText(QPoint(5, 5), QStringLiteral("left over"));
        QMouseEvent event(QEvent::MouseMove, QPointF(300, 300), QPointF(300, 300), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        channelGraph2ToolTip(*view, &event);
        // A new event starts out accepted, so this holds just when the handler has ignored it.
        QVERIFY(!event.isAccepted());
        // Qt hides a tip after a short delay, hence the wait.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // Every channel shows its number at the smallest size, loaded or not;
    // numbers that would touch alternate between the two rows.
    void everyChannelNumberAtMinimumWidth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("staggered");
        QTest::newRow("2.4 GHz, idle") << defaultBandKey << false << channelNumbers24 << false;
        QTest::newRow("2.4 GHz, loaded") << defaultBandKey << true << channelNumbers24 << false;
        QTest::newRow("5 GHz, idle") << fiveGhzBandKey << false << channelNumbers5 << true;
        QTest::newRow("5 GHz, loaded") << fiveGhzBandKey << true << channelNumbers5 << true;
    }
    void everyChannelNumberAtMinimumWidth()
    {
        QFETCH(QString, key);
        QFETCH(bool, loaded);
        QFETCH(QStringList, numbers);
        QFETCH(bool, staggered);
        // A fixed pixel size makes the label widths independent of the system font; the label font
        // derived from it must come out at 11 pixels.
        view->Widget->setFont(pixelFont(13));
        view->Widget->resize(400, 300);
        view->BandKey = key;
        NetworkList list;
        // Puts one network on each channel of the band, so that each number is drawn as the label
        // of a loaded channel.
        if (loaded)
            for (const QString& n : numbers)
                list.push_back(makeNetwork("n", -60, n.toInt()));
        view->Networks = list;
        const QImage image = paint();
        QCOMPARE(view->Hovers.isEmpty(), !loaded);
        const QFont font = labelFont(view->Widget->font());
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        const SlotLayout l = slotLayout(view->Widget->size(), numbers.size());
        const QFontMetrics fm(font);
        for (int i = 0; i < numbers.size(); ++i) {
            // A loaded channel's number starts 16 pixels left of the slot
            // centre where the row has room, an idle one 10 pixels.
            QPoint idlePos = channelOnlyLabelPos(l, i);
            QPoint barPos = firstRowPos(l, barGeometry(l, i, 0), 16);
            // In the staggered 5 GHz row the slots with an odd index sit 15 pixels lower, which
            // keeps neighbouring numbers from touching.
            if (staggered && i % 2 == 1) {
                idlePos.ry() += 15;
                barPos.ry() += 15;
            }
            const QRgb pen = loaded ? loadLabelColor : idleLabelColor;
            // An idle number must stand at the idle position. A loaded one may stand at either
            // position, depending on whether its row has room.
            const bool shown
                = showsText(image, font, idlePos, numbers.at(i), pen, loadBackgroundColor)
                || (loaded
                    && showsText(image, font, barPos, numbers.at(i), pen, loadBackgroundColor));
            QVERIFY2(shown, qPrintable(numbers.at(i)));
        }
    }

    void labelsFollowTheWidgetFont()
    {
        view->Widget->resize(1178, 590);
        view->Networks = { makeNetwork("n", -60, 6) };
        const SlotLayout l = slotLayout(view->Widget->size(), 14);
        const QRect titleArea(0, 0, view->Widget->width(), static_cast<int>(graphMargin) - 2);
        // Slot 9 is channel 10, which the network on 6 does not reach, so this strip below the
        // base line shows the number of an idle channel.
        const QRect numberArea(
            static_cast<int>(9 * l.SlotW + graphMargin), l.Base + 2, static_cast<int>(l.SlotW), 35);
        // The strip above channel 6, whose bar takes up the full height of the plot.
        const QRect loadArea(static_cast<int>(5 * l.SlotW + graphMargin), 0,
            static_cast<int>(l.SlotW), static_cast<int>(graphMargin) - 1);
        QSize title[2], number[2], load[2];
        const int pixels[2] = { 10, 18 };
        // Index 0 holds the sizes measured with the 10 pixel font, index 1 those with 18 pixels.
        for (int f = 0; f < 2; ++f) {
            view->Widget->setFont(pixelFont(pixels[f]));
            const QImage image = paint();
            title[f] = inkBounds(image, titleArea, loadBackgroundColor).size();
            number[f] = inkBounds(image, numberArea, loadBackgroundColor).size();
            load[f] = inkBounds(image, loadArea, loadBackgroundColor).size();
        }
        QVERIFY(title[1].height() > title[0].height());
        QVERIFY(number[1].height() > number[0].height());
        QVERIFY(number[1].width() > number[0].width());
        QVERIFY(load[1].height() > load[0].height());
    }

    void failedPaintKeepsHovers()
    {
        view->Networks = { makeNetwork("Cafe", -60, 6) };
        const QImage before = paint();
        QCOMPARE(hoverChannels(), QVector<int>({ 5, 6, 7 }));
        // With the networks gone, a paint that went through would empty the records, so finding
        // them unchanged shows that they were left alone.
        view->Networks = {};
        // Outside a paint event begin fails: nothing is drawn, the records stay.
        QTest::ignoreMessage(QtWarningMsg, "QWidget::paintEngine: Should no longer be called");
        // ignoreMessage also fails the test if the message does not come, so these two lines prove
        // that the painter could not start.
        QTest::ignoreMessage(
            QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 1");
        paintChannelGraph2(*view);
        QCOMPARE(hoverChannels(), QVector<int>({ 5, 6, 7 }));
        // A regular paint catches up with the empty list and clears the records.
        paint();
        QVERIFY(view->Hovers.isEmpty());
    }

    void shownTipRendersNamesLiterally()
    {
        const QString name = QStringLiteral("<img src=x><b>big</b>");
        view->Networks = { makeNetwork(name, -60, 11, "b11") };
        paint();
        const ChannelHoverRecord* h = hoverOf(11);
        // Two pixels inside the corner of the bar's record, in widget coordinates; the global
        // position is left at the origin.
        QMouseEvent event(QEvent::MouseMove, QPointF(h->X + 2, h->Y + 2), QPointF(0, 0),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent through the widget and not straight to the handler, so the test also covers the
        // link between the two.
        QApplication::sendEvent(view->Widget, &event);
        QLabel* label = shownToolTipLabel();
        QVERIFY(label);
        QCOMPARE(label->text(), h->Text);
        // Qt lays this text out as HTML, so a name pasted in unescaped would lose its tags. The
        // next check reads the laid-out line and expects the name with its tags spelled out.
        QVERIFY(Qt::mightBeRichText(label->text()));
        QCOMPARE(renderedLines(label->text()).value(3), name + QStringLiteral("  (b11)  -60 dBm"));
    }
};

QTEST_MAIN(TestChannelLoad)
#include "tst_channel_load.moc"
