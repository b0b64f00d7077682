// A second bare window: the engine's Qt Quick view (WebEngineView) in a Qt Quick window of its own, drawn by
// the scene graph's render loop, where QWebEngineView draws through a QQuickWidget inside a widget window.
// It tells what the widget's path costs a key on its way to the screen. Needs Qt WebEngine's QML module.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtWebEngineQuick>

namespace {

const QByteArray kWindow = R"(
import QtQuick
import QtWebEngine
Window {
    required property url address
    width: Screen.desktopAvailableWidth * 3 / 4
    height: Screen.desktopAvailableHeight * 3 / 4
    visible: true
    WebEngineView { anchors.fill: parent; focus: true; url: address }
}
)";

} // namespace

int main(int argc, char** argv)
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("address"), QUrl(QString::fromLocal8Bit(argv[1]))}});
    engine.loadData(kWindow);
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
