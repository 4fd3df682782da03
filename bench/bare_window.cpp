// Baseline for whole-process processor time: a window of the main window's
// size whose one widget repaints itself every 50 ms, as the radar does.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int windowWidth = 1200;
constexpr int windowHeight = 680;
constexpr int repaintMs = 50;

class FilledWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(10, 20, 30));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(windowWidth, windowHeight);
    auto* layout = new QVBoxLayout(&window);
    auto* widget = new FilledWidget(&window);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    layout->addWidget(widget);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, widget, [widget] { widget->update(); });
    timer.start(repaintMs);
    window.show();
    return application.exec();
}
