#include <QApplication>
#include <QMainWindow>
#include <QTimer>

// Placeholder window until the main form lands.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvel");
    QMainWindow w;
    w.setWindowTitle("Tarvel");
    w.resize(800, 600);
    w.show();
    const QString shot = qEnvironmentVariable("TARVEL_SCREENSHOT");
    if (!shot.isEmpty())
        QTimer::singleShot(3000, &w, [&w, shot] { w.grab().save(shot); });
    return app.exec();
}
