// The framework's own code used over and over in this process, without the engine, so that under the
// sanitizers LeakSanitizer sees every allocation of it come back: 1,000 calls from the session bus to a
// frame, every command answered and carried out once, in the order sent, and the calls that are no commands
// answered with an error; 50 documents recorded in the recent-file list and in the desktop's list, the
// settings written after each; 50 dialogs opened and closed.

#include "app/caboutdlg.h"
#include "desktop/cdesktoprecentdocs.h"
#include "desktop/cdesktopshell.h"
#include "desktop/cframecommandbus.h"
#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/crecentfilelist.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace {

constexpr quint32 kFirstCountedID = 100;
constexpr quint32 kLastCountedID = 199;
constexpr int kBusCalls = 1000;
constexpr int kDocuments = 50;
constexpr int kDialogs = 50;

QList<quint32> g_carriedOut;

class CCountingView : public CView
{
public:
    void OnCounted(quint32 nID) { g_carriedOut.append(nID); }
    DECLARE_COMMAND_MAP()
};
BEGIN_COMMAND_MAP(
    CCountingView, CView, CommandRange<&CCountingView::OnCounted>(kFirstCountedID, kLastCountedID), )

QString ServiceName()
{
    return CFrameCommandBus::ServiceName(QCoreApplication::applicationPid());
}

} // namespace

class tst_RepeatedFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void busCalls();
    void recordedDocuments();
    void dialogs();

private:
    std::unique_ptr<CWinApp> m_pApp;
    QPointer<CFrameWnd> m_pFrame;
};

void tst_RepeatedFramework::init()
{
    g_carriedOut.clear();
    m_pApp = std::make_unique<CWinApp>();
    m_pApp->SetShellServices(std::make_unique<CDesktopShell>());
    m_pApp->InitApplication({QStringLiteral("tst_repeatedframework")});
    m_pApp->SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    m_pApp->LoadStdProfileSettings(4);
    m_pApp->AddDocTemplate(new CSingleDocTemplate(128, RuntimeClass<CDocument, CDocument>(),
        RuntimeClass<CFrameWnd, CFrameWnd>(), RuntimeClass<CView, CCountingView>()));
    m_pApp->OnFileNew();
    m_pFrame = m_pApp->GetMainWnd();
    QVERIFY(m_pFrame);
}

void tst_RepeatedFramework::cleanup()
{
    delete m_pFrame.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_pApp.reset();
}

void tst_RepeatedFramework::busCalls()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), "the test needs a session bus");
    // The frame comes onto the bus once shown.
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(ServiceName()), 15000);

    QList<QDBusPendingCall> pending;
    QList<quint32> commandsSent;
    QList<bool> isCommand;
    for (int i = 0; i < kBusCalls; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(ServiceName(), CFrameCommandBus::ObjectPath(),
            QStringLiteral("org.tarvel.Tarvel.Frame"), QStringLiteral("Command"));
        // Every tenth call is no command: a text where the id belongs.
        const bool bCommand = i % 10 != 9;
        if (bCommand) {
            // Among the counted ids, one that nobody handles.
            const quint32 nID = i % 10 == 4 ? 5000u : kFirstCountedID + quint32(i) % 100u;
            call << nID;
            if (nID != 5000u)
                commandsSent << nID;
        } else {
            call << QStringLiteral("100");
        }
        pending << bus.asyncCall(call, 60000);
        isCommand << bCommand;
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(pending.cbegin(), pending.cend(), [](const auto& p) { return p.isFinished(); })
                && g_carriedOut.size() >= commandsSent.size();
        },
        60000));
    for (int i = 0; i < kBusCalls; ++i)
        QCOMPARE(pending.at(i).reply().type(),
            isCommand.at(i) ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
    QCOMPARE(g_carriedOut, commandsSent);
}

void tst_RepeatedFramework::recordedDocuments()
{
    QStringList paths;
    for (int i = 0; i < kDocuments; ++i) {
        paths.prepend(QStringLiteral("/docs/report %1.txt").arg(i));
        m_pApp->AddToRecentFileList(paths.constFirst());
        m_pApp->SaveStdProfileSettings();
    }
    CRecentFileList* pList = m_pApp->GetRecentFileList();
    QVERIFY(pList);
    QCOMPARE(QStringList({(*pList)[0], (*pList)[1], (*pList)[2], (*pList)[3]}), paths.mid(0, 4));
    QFile desktopList(CDesktopRecentDocs::GetFileName());
    QVERIFY(desktopList.open(QIODevice::ReadOnly));
    QCOMPARE(desktopList.readAll().count("<bookmark "), kDocuments);
}

void tst_RepeatedFramework::dialogs()
{
    for (int i = 0; i < kDialogs; ++i) {
        CAboutDlg dlg;
        // Cancelled as soon as it is up.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, &dlg, [&] {
            if (dlg.isVisible())
                dlg.EndDialog(IDCANCEL);
        });
        cancel.start(10);
        QCOMPARE(dlg.DoModal(), int(IDCANCEL));
    }
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_RepeatedFramework)
#include "tst_repeatedframework.moc"
