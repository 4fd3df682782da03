/*
 * Paints the channel graph off screen and checks its pixels, its hover records and the tool tips
 * built from them. A test sets networks, band, font or size on the shared graph, calls paint() and
 * then reads the image or Hovers, because painting is what refreshes the records. Expected
 * positions mostly come from slotLayout and barGeometry, while a few tests use plain pixel
 * numbers. The graph is built and destroyed around each data row, so no row sees changes made by
 * another.
 */
#include "channel_test_support.h"

#include "core/level_scale.h"
#include "views/channel_graph.h"
#include "views/channel_slots.h"

#include <QToolTip>
#include <QtTest>

// 1090 x 590 gives a 1000 x 500 plot.
static constexpr int wideW = 1090;
static constexpr int wideH = 590;
// Slots count from zero, so channel 6 of the 2.4 GHz band sits in slot 5.
static constexpr int channel6Index = 5;

// Qt Test runs the private slots as tests; one ending in _data fills the rows for the slot of the
// same name without it.
class TestChannelGraph : public QObject {
    Q_OBJECT
    std::shared_ptr<ChannelGraphWidget> graph;

    // Only swaps the list; the hover records stay as they were until the next paint().
    void setNetworks(const NetworkList& list) { graph->Networks = list; }
    // Grabbing runs the widget's painting without showing it, which also refills Hovers. Tests
    // that need only the records drop the image.
    QImage paint() { return render(graph->Widget); }
    QMouseEvent moveTo(int x, int y)
    {
        return QMouseEvent(QEvent::MouseMove, QPointF(x, y),
            graph->Widget->mapToGlobal(QPoint(x, y)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    }
    // Fits the 2.4 GHz band only; tests on other bands call slotLayout with their own channel
    // count. It reads the current size, so call it after any resize.
    SlotLayout layout() const { return slotLayout(graph->Widget->size(), 14); }
    // Highest blue component along the first label row of a slot: the bar
    // label pen reaches 240, the idle pen 140.
    int labelRowBlue(const QImage& image, int index)
    {
        const SlotLayout l = layout();
        const int left = static_cast<int>(index * l.SlotW + graphMargin);
        // Glyph edges can blend with the background, so the brightest pixel is what tells the two
        // pens apart.
        int most = 0;
        for (int y = l.Base + 3; y <= l.Base + 18; ++y)
            for (int x = left; x < left + static_cast<int>(l.SlotW); ++x)
                most = qMax(most, qBlue(image.pixel(x, y)));
        return most;
    }

private slots:
    void init()
    {
        graph = newChannelGraphWidget(nullptr);
        graph->Widget->resize(wideW, wideH);
    }
    void cleanup()
    {
        // The tip belongs to the whole application and could still be up when the next row starts.
        QToolTip::hideText();
        // The widget has no parent to delete it and is reached through graph, so it must go before
        // graph is reset.
        delete graph->Widget;
        graph.reset();
    }

    void startsOnDefaultBand()
    {
        QCOMPARE(graph->BandKey, defaultBandKey);
        QCOMPARE(graph->Widget->minimumSize(), QSize(400, 300));
        // Without tracking, a widget gets move events only while a button is held, so plain
        // hovering would show no tip.
        QVERIFY(graph->Widget->hasMouseTracking());
    }

    // Rows sit one dB apart on both sides of each limit: -99 and -98 for having a bar, -81 and -80
    // for dark to middle, -50 and -49 for middle to bright.
    void barColourFollowsBestLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("hasBar");
        QTest::addColumn<uint>("colour");
        QTest::newRow("-100 is no bar") << -100 << false << 0u;
        QTest::newRow("-99 is no bar") << -99 << false << 0u;
        QTest::newRow("-98 gets a dark bar") << -98 << true << uint(graphWeakBarColor);
        QTest::newRow("-81 is dark") << -81 << true << uint(graphWeakBarColor);
        QTest::newRow("-80 is middle") << -80 << true << uint(graphMediumBarColor);
        QTest::newRow("-50 is middle") << -50 << true << uint(graphMediumBarColor);
        QTest::newRow("-49 is bright") << -49 << true << uint(graphStrongBarColor);
        QTest::newRow("far above the scale") << 0 << true << uint(graphStrongBarColor);
    }
    void barColourFollowsBestLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, hasBar);
        QFETCH(uint, colour);
        setNetworks({ makeNetwork("Cafe", level, 6) });
        const QImage image = paint();
        const SlotLayout l = layout();
        const BarGeometry bar = barGeometry(l, channel6Index, levelFraction(level));
        const int sampleX = static_cast<int>(bar.Centre);
        // Three pixels above the base line, low enough to fall inside even the short bar at -98
        // dBm.
        const int sampleY = l.Base - 3;
        if (!hasBar) {
            QVERIFY(graph->Hovers.isEmpty());
            QCOMPARE(rgbAt(image, sampleX, sampleY), graphBackgroundColor & 0xffffffu);
            QVERIFY(labelRowBlue(image, channel6Index) > 0);
            // An idle channel still shows its number, but nothing in it may be brighter than the
            // idle pen.
            QVERIFY(labelRowBlue(image, channel6Index) <= 140);
            return;
        }
        QCOMPARE(graph->Hovers.size(), 1);
        QCOMPARE(graph->Hovers.at(0).Channel, 6);
        // Only the low 24 bits are compared, because rgbAt drops the alpha byte.
        QCOMPARE(rgbAt(image, sampleX, sampleY), colour & 0xffffffu);
        QVERIFY(labelRowBlue(image, channel6Index) > 200);
    }

    // Width 1070 leaves 980 pixels for 14 slots. Slot 5 starts at 50 + 5 * 70 = 400, and a gap of
    // 2 on both sides gives x 402 and width 66. Level -75 fills half the plot, so the bar is 250
    // high and starts at y 300.
    void barGeometryAtKnownSize()
    {
        graph->Widget->resize(1070, 590); // 70-pixel slots, 500-pixel plot
        setNetworks({ makeNetwork("Cafe", -75, 6) });
        const QImage image = paint();
        QCOMPARE(graph->Hovers.size(), 1);
        const ChannelHoverRecord& h = graph->Hovers.at(0);
        QCOMPARE(h.X, 402.0);
        QCOMPARE(h.Y, 300.0);
        QCOMPARE(h.Width, 66.0);
        QCOMPARE(h.Height, 250.0);
        const QRgb bar = graphMediumBarColor & 0xffffffu;
        const QRgb background = graphBackgroundColor & 0xffffffu;
        QCOMPARE(rgbAt(image, 402, 300), bar);
        // The last painted pixel is one short of X + Width and Y + Height: 402 + 66 - 1 = 467 and
        // 300 + 250 - 1 = 549. Column 468 is background again.
        QCOMPARE(rgbAt(image, 467, 549), bar);
        QCOMPARE(rgbAt(image, 401, 400), background);
        QCOMPARE(rgbAt(image, 468, 400), background);
        QCOMPARE(rgbAt(image, 410, 299), background);
        QCOMPARE(rgbAt(image, 0, 0), background);
        QCOMPARE(rgbAt(image, 50, 300), framePenColor & 0xffffffu);
    }

    // Both networks share channel 11 and so one record. A later network must be strictly stronger
    // to take over: -59 replaces -60, a second -60 does not.
    void strongestNetworkNamesTheChannel_data()
    {
        QTest::addColumn<int>("firstLevel");
        QTest::addColumn<int>("secondLevel");
        QTest::addColumn<QString>("bestLine");
        QTest::newRow("tie keeps the earlier") << -60 << -60 << "Strongest: -60 dBm, First";
        QTest::newRow("strictly stronger later wins") << -60 << -59 << "Strongest: -59 dBm, Second";
        QTest::newRow("weaker later is ignored") << -60 << -70 << "Strongest: -60 dBm, First";
    }
    void strongestNetworkNamesTheChannel()
    {
        QFETCH(int, firstLevel);
        QFETCH(int, secondLevel);
        QFETCH(QString, bestLine);
        setNetworks(
            { makeNetwork("First", firstLevel, 11), makeNetwork("Second", secondLevel, 11) });
        paint();
        QCOMPARE(graph->Hovers.size(), 1);
        QCOMPARE(renderedLines(graph->Hovers.at(0).Text).value(2), bestLine);
    }

    void toolTipListsFirstFiveMembers_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("one") << 1 << "net0  (aa:00)  -40 dBm";
        QTest::newRow("exactly five") << 5 << "net4  (aa:04)  -44 dBm";
        QTest::newRow("six") << 6 << "\u2026 and 1 more";
        QTest::newRow("seven") << 7 << "\u2026 and 2 more";
    }
    void toolTipListsFirstFiveMembers()
    {
        QFETCH(int, members);
        QFETCH(QString, lastLine);
        NetworkList list;
        // Levels fall by one with each network, so net0 is the strongest. Network 4 gets -44 dBm
        // and, padded to two digits, the address aa:04.
        for (int m = 0; m < members; ++m)
            list.push_back(makeNetwork(QStringLiteral("net%1").arg(m), -40 - m, 6,
                QStringLiteral("aa:%1").arg(m, 2, 10, QLatin1Char('0'))));
        setNetworks(list);
        paint();
        QCOMPARE(graph->Hovers.size(), 1);
        const QStringList lines = renderedLines(graph->Hovers.at(0).Text);
        QCOMPARE(lines.value(0), QStringLiteral("Channel 6"));
        QCOMPARE(lines.value(1), QStringLiteral("Networks: %1").arg(members));
        QCOMPARE(lines.value(2), QStringLiteral("Strongest: -40 dBm, net0"));
        QCOMPARE(lines.value(3), QStringLiteral("net0  (aa:00)  -40 dBm"));
        // Three heading lines, up to five networks, and one closing line past five: 1 network
        // gives 4 lines, 5 give 8, and both 6 and 7 give 9.
        QCOMPARE(lines.size(), 3 + qMin(members, 5) + (members > 5 ? 1 : 0));
        QCOMPARE(lines.last(), lastLine);
    }

    // A name of up to 24 characters stays whole; a longer one keeps 21 and gets an ellipsis.
    void toolTipCutsLongNames_data()
    {
        const QString emoji = QString::fromUcs4(U"\U0001F4F6");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("24 characters whole") << QString(24, 'a') << QString(24, 'a');
        QTest::newRow("25 characters cut") << QString(25, 'b') << QString(21, 'b') + "\u2026";
        // Each emoji takes two UTF-16 units, so these 24 are 48 units long yet must stay whole.
        // Counting units would cut the name and could split a pair.
        QTest::newRow("24 code points in surrogate pairs whole")
            << emoji.repeated(24) << emoji.repeated(24);
        QTest::newRow("25 code points in surrogate pairs cut")
            << emoji.repeated(25) << emoji.repeated(21) + "\u2026";
        QTest::newRow("markup stays literal") << "<img src=x><b>big</b>"
                                              << "<img src=x><b>big</b>";
        // With chained arg() calls, a marker inside the name could be filled by the next value, so
        // it must come out unchanged.
        QTest::newRow("format markers stay") << "%1 & %2"
                                             << "%1 & %2";
    }
    void toolTipCutsLongNames()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, shown);
        setNetworks({ makeNetwork(ssid, -60, 1, "b1") });
        paint();
        QCOMPARE(graph->Hovers.size(), 1);
        const QStringList lines = renderedLines(graph->Hovers.at(0).Text);
        // The strongest line carries the full name; only the list line after it is cut.
        QCOMPARE(lines.value(2), QStringLiteral("Strongest: -60 dBm, ") + ssid);
        QCOMPARE(lines.value(3), shown + QStringLiteral("  (b1)  -60 dBm"));
    }

    // A drawnChannel of 0 means nothing may be drawn. Channel 120 lies inside the 5 GHz range but
    // has no slot, so it is skipped like the numbers outside the band.
    void bandSelectsNetworks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("drawnChannel");
        QTest::newRow("2.4 GHz draws 1") << defaultBandKey << 1 << 1;
        QTest::newRow("2.4 GHz draws 14") << defaultBandKey << 14 << 14;
        QTest::newRow("2.4 GHz skips 36") << defaultBandKey << 36 << 0;
        QTest::newRow("2.4 GHz skips 15") << defaultBandKey << 15 << 0;
        QTest::newRow("2.4 GHz skips channel 0") << defaultBandKey << 0 << 0;
        QTest::newRow("5 GHz skips 6") << fiveGhzBandKey << 6 << 0;
        QTest::newRow("5 GHz draws 36") << fiveGhzBandKey << 36 << 36;
        QTest::newRow("5 GHz draws 165") << fiveGhzBandKey << 165 << 165;
        QTest::newRow("5 GHz never draws 120") << fiveGhzBandKey << 120 << 0;
        QTest::newRow("5 GHz never draws 169") << fiveGhzBandKey << 169 << 0;
        QTest::newRow("5 GHz skips channel 0") << fiveGhzBandKey << 0 << 0;
    }
    void bandSelectsNetworks()
    {
        QFETCH(QString, key);
        QFETCH(int, channel);
        QFETCH(int, drawnChannel);
        graph->BandKey = key;
        // Painted after the band is chosen but before a network is added, so it holds the idle
        // view of that band.
        const QImage empty = paint();
        setNetworks({ makeNetwork("Lone", -60, channel) });
        const QImage image = paint();
        if (drawnChannel == 0) {
            QVERIFY(graph->Hovers.isEmpty());
            // Comparing whole images also catches a stray bar or label that left no hover record.
            QVERIFY(image == empty);
            return;
        }
        QCOMPARE(graph->Hovers.size(), 1);
        QCOMPARE(graph->Hovers.at(0).Channel, drawnChannel);
    }

    // The level label needs slots of 48 pixels and the name line needs 50, while the count label
    // stays at every width here. Each width is 90 pixels of margins plus 14 slots: 90 + 14 * 47 =
    // 748 gives 47-pixel slots.
    void narrowSlotsDropLabels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("levelLabel");
        QTest::addColumn<bool>("ssidLine");
        QTest::newRow("wide") << wideW << true << true;
        QTest::newRow("50-pixel slots") << 90 + 14 * 50 << true << true;
        QTest::newRow("49-pixel slots") << 90 + 14 * 49 << true << false;
        QTest::newRow("48-pixel slots") << 90 + 14 * 48 << true << false;
        QTest::newRow("47-pixel slots") << 90 + 14 * 47 << false << false;
        QTest::newRow("minimum width") << 400 << false << false;
    }
    void narrowSlotsDropLabels()
    {
        QFETCH(int, width);
        QFETCH(bool, levelLabel);
        QFETCH(bool, ssidLine);
        graph->Widget->resize(width, wideH);
        setNetworks({ makeNetwork("Office", -75, 6) });
        const QImage image = paint();
        QCOMPARE(graph->Hovers.size(), 1);
        const SlotLayout l = layout();
        const BarGeometry bar = barGeometry(l, channel6Index, levelFraction(-75));
        const int left = static_cast<int>(bar.X);
        const int slot = static_cast<int>(l.SlotW);
        const QRgb bg = graphBackgroundColor;
        // The three areas do not overlap: the level row ends above the bar, the count row covers 3
        // to 17 pixels below the base line, and the name row starts at 20.
        const QRect levelArea(left, static_cast<int>(bar.Top) - 18, slot, 16);
        const QRect ssidArea(left, l.Base + 20, slot, 15);
        const QRect countArea(left, l.Base + 3, slot, 15);
        QCOMPARE(anyInk(image, levelArea, bg), levelLabel);
        QCOMPARE(anyInk(image, ssidArea, bg), ssidLine);
        QVERIFY(anyInk(image, countArea, bg));
    }

    // The limit grows with the slot width: 6 at 14.9, 7 at 15.0, 12 at 20.0. A cut name keeps
    // three characters less than the limit, so 13 characters at limit 12 become 9 and the
    // ellipsis. At limit 6 the name is not cut at all.
    void ssidLineCharacterLimit_data()
    {
        QTest::addColumn<double>("slotW");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("limit 6 leaves a long name whole")
            << 14.9 << QString(30, 'x') << QString(30, 'x');
        QTest::newRow("limit 7 cuts") << 15.0 << QString(8, 'x') << QString(4, 'x') + "\u2026";
        QTest::newRow("at the limit is whole") << 20.0 << QString(12, 'y') << QString(12, 'y');
        QTest::newRow("one over the limit")
            << 20.0 << QString(13, 'y') << QString(9, 'y') + "\u2026";
    }
    void ssidLineCharacterLimit()
    {
        QFETCH(double, slotW);
        QFETCH(QString, ssid);
        QFETCH(QString, shown);
        QCOMPARE(cutSsidForSlot(ssid, slotW), shown);
    }

    // The first label ends at x 139. Starting at 144 leaves four free pixels and is accepted;
    // starting at 142 leaves two and is refused. Labels far enough apart in height do not compete.
    void crowdedLabelsAreLeftOut_data()
    {
        QTest::addColumn<QRect>("second");
        QTest::addColumn<bool>("placed");
        // The first label always takes x 100..139, y 20..31.
        QTest::newRow("clear gap") << QRect(144, 20, 40, 12) << true;
        QTest::newRow("too close") << QRect(142, 20, 40, 12) << false;
        QTest::newRow("overlapping") << QRect(120, 20, 40, 12) << false;
        QTest::newRow("same place other height") << QRect(100, 40, 40, 12) << true;
    }
    void crowdedLabelsAreLeftOut()
    {
        QFETCH(QRect, second);
        QFETCH(bool, placed);
        LabelRow row;
        QVERIFY(row.place(QRect(100, 20, 40, 12)));
        // In the row with y 40, the rectangle tried afterwards overlaps only the first label, at x
        // 130 to 139, so the refusal has to come from that one.
        QCOMPARE(row.place(second), placed);
        // A later label is checked against every earlier one, not only the last.
        if (placed && second.y() != 20)
            QVERIFY(!row.place(QRect(130, 20, 30, 12)));
    }

    void everyLabelFitsAtDefaultWidth()
    {
        // A tab at 1200 x 680 gives the view about 1178 pixels.
        graph->Widget->resize(1178, 590);
        // The 1088 pixels inside the margins give slots of about 77.7 pixels on 2.4 GHz and 51.8
        // on 5 GHz.
        for (const QString& key : { defaultBandKey, fiveGhzBandKey }) {
            graph->BandKey = key;
            NetworkList list;
            for (const qint32 ch : bandChannels(key))
                list.push_back(makeNetwork(QStringLiteral("Network on %1").arg(ch), -60, ch));
            // Raises the count to 2 on the first twelve channels. At -70 these stay weaker than
            // the -60 networks, so the bars keep one height and the level areas below hold for
            // every slot.
            for (int m = 0; m < 12; ++m)
                list.push_back(makeNetwork("more", -70, bandChannels(key).at(m)));
            graph->Networks = list;
            const QImage image = paint();
            const SlotLayout l = slotLayout(graph->Widget->size(), bandChannels(key).size());
            for (int i = 0; i < bandChannels(key).size(); ++i) {
                const BarGeometry bar = barGeometry(l, i, levelFraction(-60));
                const QRect countArea(
                    static_cast<int>(bar.Centre - countLabelOffset), l.Base + 3, 8, 15);
                const QRect levelArea(static_cast<int>(bar.Centre - levelLabelOffset),
                    static_cast<int>(bar.Top) - 18, 8, 15);
                QVERIFY2(anyInk(image, countArea, graphBackgroundColor), qPrintable(key));
                QVERIFY2(anyInk(image, levelArea, graphBackgroundColor), qPrintable(key));
            }
        }
    }

    // However narrow the view, an idle channel keeps its number; numbers
    // that would touch alternate between the two rows under the plot.
    void idleChannelsKeepTheirNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("staggered");
        QTest::newRow("2.4 GHz, minimum width")
            << defaultBandKey << 400 << channelNumbers24 << false;
        // Here 310 pixels are shared by 21 slots, about 14.8 each, too tight for three-digit
        // numbers side by side, so two rows are expected.
        QTest::newRow("5 GHz, minimum width") << fiveGhzBandKey << 400 << channelNumbers5 << true;
        QTest::newRow("5 GHz, default width") << fiveGhzBandKey << 1178 << channelNumbers5 << false;
    }
    void idleChannelsKeepTheirNumbers()
    {
        QFETCH(QString, key);
        QFETCH(int, width);
        QFETCH(QStringList, numbers);
        QFETCH(bool, staggered);
        graph->Widget->setFont(pixelFont(13));
        graph->Widget->resize(width, 300);
        graph->BandKey = key;
        const QImage image = paint();
        const QFont font = labelFont(graph->Widget->font());
        // Checks the setup first: the expected stagger depends on the label size, and 13-pixel
        // widget text must give 11-pixel labels.
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        const SlotLayout l = slotLayout(graph->Widget->size(), numbers.size());
        for (int i = 0; i < numbers.size(); ++i) {
            QPoint pos = channelOnlyLabelPos(l, i);
            // Odd slots drop 15 pixels to the second row, so neighbours do not share one: 36 stays
            // up, 40 goes down, 44 stays up.
            if (staggered && i % 2 == 1)
                pos.ry() += 15;
            QVERIFY2(
                showsText(image, font, pos, numbers.at(i), idleLabelColor, graphBackgroundColor),
                qPrintable(numbers.at(i)));
        }
    }

    // With a bar on every channel the count labels give way to the numbers,
    // also with a large font that has to shrink to fit.
    void busyChannelsKeepTheirNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("2.4 GHz, usual font") << defaultBandKey << 13;
        QTest::newRow("2.4 GHz, large font") << defaultBandKey << 22;
        QTest::newRow("5 GHz, usual font") << fiveGhzBandKey << 13;
        QTest::newRow("5 GHz, large font") << fiveGhzBandKey << 22;
        // A size of 0 leaves the widget's default font in place.
        QTest::newRow("5 GHz, default font") << fiveGhzBandKey << 0;
    }
    void busyChannelsKeepTheirNumbers()
    {
        QFETCH(QString, key);
        QFETCH(int, fontPixels);
        if (fontPixels > 0)
            graph->Widget->setFont(pixelFont(fontPixels));
        graph->Widget->resize(400, 300);
        graph->BandKey = key;
        const QVector<qint32>& channels = bandChannels(key);
        NetworkList list;
        QVector<SlotLabel> labels;
        for (const qint32 ch : channels) {
            list.push_back(makeNetwork(QStringLiteral("Net %1").arg(ch), -60, ch));
            // One network per channel makes the full label the number with (1); the bare number is
            // the shorter form to fall back on.
            labels.append({ QString::number(ch), QStringLiteral("%1 (1)").arg(ch), 16 });
        }
        setNetworks(list);
        const QImage image = paint();
        QCOMPARE(graph->Hovers.size(), channels.size());
        const SlotLayout l = slotLayout(graph->Widget->size(), channels.size());
        // Plans the labels from the same size, font and texts, then uses the planned places to
        // look for them in the painted image.
        const BelowLabelPlan plan = planBelowLabels(l, labelFont(graph->Widget->font()), labels);
        // The loop below uses one index for channels and labels, so a missing label must stop the
        // test here.
        QCOMPARE(plan.Labels.size(), channels.size());
        const QRect under(0, l.Base + 1, graph->Widget->width(), graph->Widget->height() - l.Base);
        for (int i = 0; i < channels.size(); ++i) {
            const PlacedLabel& p = plan.Labels.at(i);
            const QString number = QString::number(channels.at(i));
            QVERIFY2(
                p.Text == number || p.Text == number + QStringLiteral(" (1)"), qPrintable(p.Text));
            QVERIFY2(under.contains(p.Area), qPrintable(number));
            // Labels of one row keep apart; the glyph check below catches any
            // overlap between the rows.
            for (int j = 0; j < i; ++j)
                if (plan.Labels.at(j).Pos.y() == p.Pos.y())
                    QVERIFY2(!p.Area.intersects(plan.Labels.at(j).Area), qPrintable(number));
            QVERIFY2(
                showsText(image, plan.Font, p.Pos, p.Text, graphLabelColor, graphBackgroundColor),
                qPrintable(number));
        }
    }

    // Draws the idle graph with a 10-pixel and an 18-pixel font and compares the room the ink
    // takes. Only growth is required, as exact glyph sizes depend on the font installed.
    void labelsFollowTheWidgetFont()
    {
        graph->Widget->resize(1178, 590);
        const SlotLayout l = layout();
        const QRect titleArea(0, 0, graph->Widget->width(), static_cast<int>(graphMargin) - 2);
        // Slot 9 is channel 10. The area spans the full slot and 35 rows, which leaves room for
        // the larger digits.
        const QRect numberArea(
            static_cast<int>(9 * l.SlotW + graphMargin), l.Base + 2, static_cast<int>(l.SlotW), 35);
        QSize title[2], number[2];
        const int pixels[2] = { 10, 18 };
        for (int f = 0; f < 2; ++f) {
            graph->Widget->setFont(pixelFont(pixels[f]));
            const QImage image = paint();
            title[f] = inkBounds(image, titleArea, graphBackgroundColor).size();
            number[f] = inkBounds(image, numberArea, graphBackgroundColor).size();
        }
        QVERIFY2(title[1].height() > title[0].height() && title[1].width() > title[0].width(),
            qPrintable(QStringLiteral("%1 %2").arg(title[0].height()).arg(title[1].height())));
        QVERIFY2(number[1].height() > number[0].height() && number[1].width() > number[0].width(),
            qPrintable(QStringLiteral("%1 %2").arg(number[0].height()).arg(number[1].height())));
    }

    void hoverEdgesAreInclusive_data()
    {
        // 70-pixel slots: channel 6's record is x 402..468, y 300..550.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("shown");
        QTest::newRow("top-left corner") << 402 << 300 << true;
        // The hit test includes both far edges, 468 and 550, one pixel beyond the painted bar,
        // which ends at 467 and 549.
        QTest::newRow("bottom-right corner") << 468 << 550 << true;
        QTest::newRow("inside") << 430 << 420 << true;
        QTest::newRow("left of it") << 401 << 300 << false;
        QTest::newRow("right of it") << 469 << 300 << false;
        QTest::newRow("above it") << 402 << 299 << false;
        QTest::newRow("below it") << 402 << 551 << false;
    }
    void hoverEdgesAreInclusive()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, shown);
        graph->Widget->resize(1070, 590);
        setNetworks({ makeNetwork("Cafe", -75, 6) });
        paint();
        // With a tip already up, the rows outside the record show that the handler hides it, not
        // merely that it shows none.
        QToolTip::showText(QPoint(5, 5), QStringLiteral("left over"));
        QMouseEvent event = moveTo(x, y);
        // Starts out accepted, so a false result below can only come from the handler refusing the
        // event.
        event.setAccepted(true);
        channelGraphToolTip(*graph, &event);
        QCOMPARE(event.isAccepted(), shown);
        if (shown) {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), graph->Hovers.at(0).Text);
        } else {
            // Qt hides a tip after a short delay.
            QCOMPARE(QToolTip::text(), QStringLiteral("left over"));
            QTRY_VERIFY(!QToolTip::isVisible());
        }
    }

    void mouseMoveOverWidgetShowsTip()
    {
        setNetworks({ makeNetwork("Cafe", -60, 6) });
        paint();
        // Copied, because a repaint refills Hovers and could leave a reference dangling.
        const ChannelHoverRecord h = graph->Hovers.at(0);
        QMouseEvent event = moveTo(static_cast<int>(h.X + h.Width / 2), static_cast<int>(h.Y + 5));
        // Uses normal event delivery where other tests call channelGraphToolTip directly, so it
        // fails if the widget does not pass its mouse moves on.
        QApplication::sendEvent(graph->Widget, &event);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), h.Text);
    }

    void shownTipRendersNamesLiterally()
    {
        const QString name = QStringLiteral("<img src=x><b>big</b>");
        // The address holds markup and an entity too. Read as HTML it would shrink to &b; shown
        // literally it keeps all its characters.
        setNetworks({ makeNetwork(name, -60, 6, "&amp;<i>b</i>") });
        paint();
        const ChannelHoverRecord h = graph->Hovers.at(0);
        QMouseEvent event = moveTo(static_cast<int>(h.X + 3), static_cast<int>(h.Y + 3));
        channelGraphToolTip(*graph, &event);
        // Reads the label on screen instead of the record, so the step from record to tool tip is
        // covered too.
        QLabel* label = shownToolTipLabel();
        QVERIFY(label);
        // The label renders rich text, so what a reader sees is the document's text.
        QVERIFY(Qt::mightBeRichText(label->text()));
        const QStringList lines = renderedLines(label->text());
        QCOMPARE(lines.value(2), QStringLiteral("Strongest: -60 dBm, ") + name);
        QCOMPARE(lines.value(3), name + QStringLiteral("  (&amp;<i>b</i>)  -60 dBm"));
    }

    void emptyScanShowsOnlyChannelNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("channels");
        QTest::newRow("2.4 GHz") << defaultBandKey << 14;
        QTest::newRow("5 GHz") << fiveGhzBandKey << 21;
    }
    void emptyScanShowsOnlyChannelNumbers()
    {
        QFETCH(QString, key);
        QFETCH(int, channels);
        graph->BandKey = key;
        // A strong network on the other band shows that the band choice, not an empty list, keeps
        // the plot clear.
        setNetworks({ makeNetwork("Other band", -40, key == defaultBandKey ? 36 : 6) });
        const QImage image = paint();
        QVERIFY(graph->Hovers.isEmpty());
        const SlotLayout l = slotLayout(graph->Widget->size(), channels);
        for (int i = 0; i < channels; ++i) {
            // Covers 40 to 2 pixels above the base line and stays just inside the slot's sides,
            // away from the plot's frame.
            const QRect slot(static_cast<int>(i * l.SlotW + graphMargin) + 1, l.Base - 40,
                static_cast<int>(l.SlotW) - 2, 39);
            QVERIFY(!anyInk(image, slot, graphBackgroundColor));
        }
        QToolTip::showText(QPoint(5, 5), QStringLiteral("left over"));
        // With no records, no point can hit one. A new event starts out accepted, so the check
        // below shows that the handler refused it.
        QMouseEvent event = moveTo(500, 400);
        channelGraphToolTip(*graph, &event);
        QVERIFY(!event.isAccepted());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void failedPaintKeepsHovers()
    {
        setNetworks({ makeNetwork("Cafe", -60, 6) });
        paint();
        QCOMPARE(graph->Hovers.size(), 1);
        // With the list empty, a paint that got through would clear Hovers, so the size of 1 below
        // shows that the failed one left them alone.
        setNetworks({});
        // Painting outside a paint event makes begin fail.
        QTest::ignoreMessage(QtWarningMsg, "QWidget::paintEngine: Should no longer be called");
        // Qt Test fails a test when an announced message does not arrive, so the two warnings also
        // prove that begin failed.
        QTest::ignoreMessage(
            QtWarningMsg, "QPainter::begin: Paint device returned engine == 0, type: 1");
        paintChannelGraph(*graph);
        QCOMPARE(graph->Hovers.size(), 1);
        // A normal paint then reads the empty list and drops the old record.
        paint();
        QVERIFY(graph->Hovers.isEmpty());
    }
};

// Supplies main() with the application object that widgets, fonts and tool tips need. The include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestChannelGraph)
#include "tst_channel_graph.moc"
