// window.clipboardData of the legacy-page layer with the real clipboard of the X server: the page reads and
// writes plain text while it handles the user's own key, and nothing at any other time; the shell answers a
// read only to the home server's pages, and only right after the user's own press.

#include "cfixtureserver.h"
#include "tarveltest.h"

#include <QClipboard>
#include <QFile>

using namespace TarvelTest;

namespace {

const QString kBefore = QStringLiteral("剪贴板里的字 before");

QByteArray ReadFixture(const QString& strName)
{
    QFile file(QStringLiteral(TARVEL_TEST_DATA "/legacy/") + strName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_LegacyClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void refusedWhileTheUserHasNotActed();
    void keys_data();
    void keys();

private:
    QVariant Evaluate(const QString& strScript) { return EvaluateJavaScriptSync(m_pRun->Page(), strScript); }

    CFixtureServer m_server;
    CFixtureServer m_otherOrigin;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_LegacyClipboard::initTestCase()
{
    QVERIFY(m_otherOrigin.listen(HomeServer(), 0));
    const QByteArray other = "http://" + m_otherOrigin.address().toString().toLatin1() + ':'
        + QByteArray::number(m_otherOrigin.port());
    const QByteArray page = ReadFixture(QStringLiteral("clipboard.html")).replace("@FOREIGN@", other);
    QVERIFY(!page.isEmpty());
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), "<!doctype html><title>start</title>"},
        {QStringLiteral("/legacy/clipboard.html"), page},
    }));
    QVERIFY(m_otherOrigin.addRoutes({{.path = QStringLiteral("/ask.html"),
        .file = QStringLiteral(TARVEL_TEST_DATA "/legacy/ask.html")}}));
    QGuiApplication::clipboard()->setText(kBefore);
    m_pRun = std::make_unique<CRunningApp>();
    // Shown without a press of any key or button: the first page loads before the user has ever acted.
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/legacy/clipboard.html")));
}

void tst_LegacyClipboard::cleanupTestCase()
{
    m_pRun.reset();
}

// The page asks while it loads: the layer gives nothing and writes nothing, and the shell, asked directly,
// refuses too.
void tst_LegacyClipboard::refusedWhileTheUserHasNotActed()
{
    QCOMPARE(Evaluate(QStringLiteral("JSON.stringify(atLoad)")).toString(),
        QStringLiteral(R"([null,false,"refused"])"));
    QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
}

void tst_LegacyClipboard::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("clipboard");

    const QString strWritten = QStringLiteral("页面写的 text");
    QTest::addRow("getData reads the text") << int(Qt::Key_G) << "\"" + kBefore + "\"" << kBefore;
    QTest::addRow("getData of a format the layer does not have") << int(Qt::Key_U) << "null" << kBefore;
    QTest::addRow("the shell answers the home server's page")
        << int(Qt::Key_R) << "\"answered " + kBefore + "\"" << kBefore;
    QTest::addRow("the shell refuses a frame of another origin")
        << int(Qt::Key_F) << "\"foreign refused\"" << kBefore;
    QTest::addRow("setData writes the text") << int(Qt::Key_S) << "true" << strWritten;
    QTest::addRow("and getData reads it back") << int(Qt::Key_G) << "\"" + strWritten + "\"" << strWritten;
    QTest::addRow("clearData empties it") << int(Qt::Key_C) << "true" << QString();
}

// One key per case, each answered by the page as it handles that key, with a beacon after its answer. What
// the engine's copy command writes reaches the clipboard on its own way, so the clipboard is waited for.
void tst_LegacyClipboard::keys()
{
    QFETCH(int, key);
    QFETCH(QString, answer);
    QFETCH(QString, clipboard);
    const int nAnswer = Evaluate(QStringLiteral("answers.length")).toInt() + 1;
    const QString strBeacon = QStringLiteral("/__beacon/answer-%1").arg(nAnswer);
    QWidget* pKeys = m_pRun->EngineFocusWidget();
    QVERIFY(pKeys);
    QTest::keyClick(pKeys, Qt::Key(key));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(strBeacon), 1, kWaitMs);
    QCOMPARE(Evaluate(QStringLiteral("JSON.stringify(answers[answers.length - 1])")).toString(), answer);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), clipboard, kWaitMs);
}

QTEST_MAIN(tst_LegacyClipboard)
#include "tst_legacyclipboard.moc"
