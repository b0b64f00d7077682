// The baseline of the start-up benchmark: the engine in a bare window with default settings, loading one
// address and nothing more. With TARVEL_BASELINE_TRACE naming a file, it writes where a key's time goes there
// (see CKeyTrace).

#include "ckeytrace.h"

#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    if (qEnvironmentVariableIsSet("TARVEL_BASELINE_TRACE"))
        new CKeyTrace(qEnvironmentVariable("TARVEL_BASELINE_TRACE"), &app);
    QWebEngineView view;
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        view.resize(pScreen->availableGeometry().size() * 3 / 4);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
