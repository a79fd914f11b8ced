#include <QApplication>
#include <QWidget>

/// The floor of the program's start: an empty window of the same size.
int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    window.resize(980, 670);
    window.show();
    return QApplication::exec();
}
