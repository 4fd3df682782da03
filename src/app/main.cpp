#include <QApplication>
#include <QMainWindow>

#include "core/texts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(programName);
    window.resize(1200, 680);
    window.show();
    return app.exec();
}
