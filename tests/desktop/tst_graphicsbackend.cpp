// Which scene graph start-up chooses: software drawing only where the machine has no GPU, the hardware path
// wherever a drawing device exists, and whatever the user set in the environment left alone.

#include "desktop/cgraphicsbackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_GraphicsBackend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decide_data();
    void decide();
};

void tst_GraphicsBackend::decide_data()
{
    QTest::addColumn<QStringList>("deviceNodes");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("choice");

    const QStringList plainEnvironment = {QStringLiteral("HOME"), QStringLiteral("DISPLAY")};
    QTest::addRow("no devices") << QStringList() << plainEnvironment << int(CGraphicsBackend::Software);
    QTest::addRow("display-only adapter")
        << QStringList {QStringLiteral("dri/card0")} << plainEnvironment << int(CGraphicsBackend::Software);
    QTest::addRow("render node") << QStringList {QStringLiteral("dri/card0"),
        QStringLiteral("dri/renderD128")}
                                 << plainEnvironment << int(CGraphicsBackend::Hardware);
    QTest::addRow("proprietary driver")
        << QStringList {QStringLiteral("nvidia0")} << plainEnvironment << int(CGraphicsBackend::Hardware);
    for (const char* pszKey :
        {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QT_QPA_PLATFORM_OPENGL", "LIBGL_ALWAYS_SOFTWARE"}) {
        QTest::addRow("user set %s without GPU", pszKey)
            << QStringList() << (plainEnvironment + QStringList {QLatin1String(pszKey)})
            << int(CGraphicsBackend::UserChoice);
    }
    QTest::addRow("user choice wins over a GPU")
        << QStringList {QStringLiteral("dri/renderD128")}
        << (plainEnvironment + QStringList {QStringLiteral("QT_QUICK_BACKEND")})
        << int(CGraphicsBackend::UserChoice);
}

void tst_GraphicsBackend::decide()
{
    QFETCH(QStringList, deviceNodes);
    QFETCH(QStringList, environment);
    QFETCH(int, choice);

    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    for (const QString& strNode : deviceNodes) {
        const QString strPath = dev.filePath(strNode);
        QVERIFY(QDir().mkpath(QFileInfo(strPath).path()));
        QFile node(strPath);
        QVERIFY(node.open(QIODevice::WriteOnly));
    }
    QCOMPARE(int(CGraphicsBackend::Decide(environment, dev.path())), choice);
}

QTEST_GUILESS_MAIN(tst_GraphicsBackend)
#include "tst_graphicsbackend.moc"
