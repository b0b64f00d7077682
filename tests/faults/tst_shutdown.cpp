// The end of the run while a command waits in a modal loop of its own, and at a termination signal, on the
// real framework objects without the engine (so that the sanitizer run covers them). The window may be closed
// from inside the loop (Exit from another program, a signal, the close box): the loop ends, the handler that
// opened it returns to a view that is still there, and the frame goes after it. SIGTERM, SIGINT and SIGHUP
// close the main window as the close box does.

#include "app/caboutdlg.h"
#include "desktop/cterminationsignals.h"
#include "framework/afxerror.h"
#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>

namespace {

constexpr quint32 ID_DIALOG = 1;
constexpr quint32 ID_MESSAGE_BOX = 2;
constexpr quint32 ID_WAIT = 3;
constexpr quint32 ID_COUNT = 4;

// How long the plain wait runs; it ends by itself, not by any window closing.
constexpr int kWaitMs = 300;

// What each handler saw once its modal loop had returned.
struct CSeen
{
    bool bReturned = false;
    bool bViewAlive = false;
    bool bFrameAlive = false;
    int nDialogResult = 0;
    int nCounted = 0;
};
CSeen g_seen;

class CModalView : public CView
{
public:
    void OnDialog()
    {
        CAboutDlg dlg;
        const int nResult = dlg.DoModal();
        Returned(nResult);
    }
    void OnMessageBox()
    {
        AfxMessageBox(QStringLiteral("message"));
        Returned(IDOK);
    }
    void OnWait()
    {
        QEventLoop loop;
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        Returned(0);
    }
    void OnCount() { ++g_seen.nCounted; }
    DECLARE_COMMAND_MAP()

private:
    // Touches the view and its frame, as a handler may after its dialog.
    void Returned(int nResult)
    {
        QPointer<CView> pView(this);
        g_seen.bReturned = true;
        g_seen.bViewAlive = !pView.isNull() && GetParentFrame();
        g_seen.bFrameAlive = !QPointer<CFrameWnd>(GetParentFrame()).isNull();
        g_seen.nDialogResult = nResult;
    }
};
BEGIN_COMMAND_MAP(CModalView, CView, Command<&CModalView::OnDialog>(ID_DIALOG),
    Command<&CModalView::OnMessageBox>(ID_MESSAGE_BOX), Command<&CModalView::OnWait>(ID_WAIT),
    Command<&CModalView::OnCount>(ID_COUNT), )

int g_nDocumentsAlive = 0;
class CCountedDoc : public CDocument
{
public:
    CCountedDoc() { ++g_nDocumentsAlive; }
    ~CCountedDoc() override { --g_nDocumentsAlive; }
};

enum class EEnd { ExitCommand, Signal, CloseBox };

// Calls fn when the watched object gets an event of the type.
class CEventSpy : public QObject
{
public:
    CEventSpy(QObject* pWatched, QEvent::Type type, std::function<void()> fn)
        : m_type(type)
        , m_fn(std::move(fn))
    {
        pWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        Q_UNUSED(pWatched);
        if (pEvent->type() == m_type)
            m_fn();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_fn;
};

} // namespace

Q_DECLARE_METATYPE(EEnd)

class tst_Shutdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void closedInsideModalLoop_data();
    void closedInsideModalLoop();
    void signalClosesMainWindow_data();
    void signalClosesMainWindow();
    void documentGoesWithItsTemplate();

private:
    std::unique_ptr<CWinApp> m_pApp;
    QPointer<CFrameWnd> m_pFrame;
};

void tst_Shutdown::init()
{
    g_seen = {};
    m_pApp = std::make_unique<CWinApp>();
    m_pApp->InitApplication({QStringLiteral("tst_shutdown")});
    m_pApp->AddDocTemplate(new CSingleDocTemplate(128, RuntimeClass<CDocument, CDocument>(),
        RuntimeClass<CFrameWnd, CFrameWnd>(), RuntimeClass<CView, CModalView>()));
    m_pApp->OnFileNew();
    m_pFrame = m_pApp->GetMainWnd();
    QVERIFY(m_pFrame);
    QVERIFY(QTest::qWaitForWindowExposed(m_pFrame));
}

void tst_Shutdown::cleanup()
{
    delete m_pFrame.data();
    m_pApp.reset();
}

void tst_Shutdown::closedInsideModalLoop_data()
{
    QTest::addColumn<quint32>("opens");
    QTest::addColumn<EEnd>("end");
    QTest::addColumn<int>("dialogResult");

    QTest::addRow("exit command inside a dialog") << ID_DIALOG << EEnd::ExitCommand << int(IDCANCEL);
    QTest::addRow("signal inside a dialog") << ID_DIALOG << EEnd::Signal << int(IDCANCEL);
    QTest::addRow("close box inside a dialog") << ID_DIALOG << EEnd::CloseBox << int(IDCANCEL);
    QTest::addRow("exit command inside a message box") << ID_MESSAGE_BOX << EEnd::ExitCommand << int(IDOK);
    QTest::addRow("signal inside a message box") << ID_MESSAGE_BOX << EEnd::Signal << int(IDOK);
    QTest::addRow("exit command inside a plain wait") << ID_WAIT << EEnd::ExitCommand << 0;
}

void tst_Shutdown::closedInsideModalLoop()
{
    QFETCH(quint32, opens);
    QFETCH(EEnd, end);
    QFETCH(int, dialogResult);
    const CTerminationSignals signalHandling;
    QVERIFY(signalHandling.IsInstalled());

    // Once the loop runs, the run is ended from inside it.
    bool bEnded = false;
    QTimer trigger;
    connect(&trigger, &QTimer::timeout, this, [&] {
        if (bEnded || (opens != ID_WAIT && !QApplication::activeModalWidget()))
            return;
        bEnded = true;
        switch (end) {
        case EEnd::ExitCommand:
            m_pFrame->OnCommand(ID_APP_EXIT, ECommandSource::External);
            break;
        case EEnd::Signal:
            std::raise(SIGTERM);
            break;
        case EEnd::CloseBox:
            m_pFrame->close();
            break;
        }
    });
    // A command that comes once the window has begun to go finds nothing to route to.
    std::optional<bool> commandTaken;
    CEventSpy hidden(m_pFrame, QEvent::Hide, [&] {
        QTimer::singleShot(0, this, [&] {
            if (m_pFrame && !commandTaken)
                commandTaken = m_pFrame->OnCommand(ID_COUNT, ECommandSource::External);
        });
    });
    trigger.start(20);

    QVERIFY(m_pFrame->OnCommand(opens, ECommandSource::External));
    QVERIFY(bEnded);
    QVERIFY(g_seen.bReturned);
    QVERIFY(g_seen.bViewAlive);
    QVERIFY(g_seen.bFrameAlive);
    QCOMPARE(g_seen.nDialogResult, dialogResult);
    QTRY_VERIFY(!m_pFrame);
    QVERIFY(!m_pApp->GetMainWnd());
    QCOMPARE(commandTaken, std::optional<bool>(false));
    QCOMPARE(g_seen.nCounted, 0);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Shutdown::signalClosesMainWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGTERM") << SIGTERM;
    QTest::addRow("SIGINT") << SIGINT;
    QTest::addRow("SIGHUP") << SIGHUP;
}

void tst_Shutdown::signalClosesMainWindow()
{
    QFETCH(int, signal);
    {
        const CTerminationSignals signalHandling;
        QVERIFY(signalHandling.IsInstalled());
        // Twice: the second finds the window on its way out.
        std::raise(signal);
        std::raise(signal);
        QTRY_VERIFY(!m_pFrame);
        QVERIFY(!m_pApp->GetMainWnd());
    }
    // Gone with the watcher: the system's own handling is back.
    struct sigaction action = {};
    QCOMPARE(::sigaction(signal, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_DFL);
}

// A run that ends without closing its document (the frame deleted outright, as after a failed start-up) still
// gives the document back.
void tst_Shutdown::documentGoesWithItsTemplate()
{
    delete m_pFrame.data();
    m_pApp->AddDocTemplate(new CSingleDocTemplate(128, RuntimeClass<CDocument, CCountedDoc>(),
        RuntimeClass<CFrameWnd, CFrameWnd>(), RuntimeClass<CView, CModalView>()));
    m_pApp->OnFileNew();
    m_pFrame = m_pApp->GetMainWnd();
    QVERIFY(m_pFrame);
    QCOMPARE(g_nDocumentsAlive, 1);

    delete m_pFrame.data();
    QCOMPARE(g_nDocumentsAlive, 1);
    m_pApp.reset();
    QCOMPARE(g_nDocumentsAlive, 0);
}

QTEST_MAIN(tst_Shutdown)
#include "tst_shutdown.moc"
