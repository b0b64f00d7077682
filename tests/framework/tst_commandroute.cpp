// The command route (view, document, template, frame, application; first handler wins) and the state check
// that drops disabled commands from keys and from other programs, on small command targets of our own.

#include "framework/afxerror.h"
#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwinapp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// Which target ran the last command.
QString g_strRanBy;

// Ids: 1 every target handles; 2 all but the view; 3 the frame and the application; 4 the application only;
// 5 nobody; 6 the view handles and reports disabled; 7 the document handles, the view reports disabled;
// 8 the frame throws a failure with a text of its own; 9 the frame throws a cancellation; 10 out of memory.
class CRouteView : public CView
{
public:
    void On1() { g_strRanBy = QStringLiteral("view"); }
    void On6() { g_strRanBy = QStringLiteral("view"); }
    // Marks the command as disabled without running anything. A map can tie it to an id the view
    // does not handle, as is done for 7.
    void Disable(CCmdUI* pCmdUI) { pCmdUI->Enable(false); }
    DECLARE_COMMAND_MAP()
};
// For 6 the view has both a handler and a state; for 7 it has a state only, so the answer about
// the state and the code that would run belong to different targets.
BEGIN_COMMAND_MAP(CRouteView, CView, Command<&CRouteView::On1>(1), Command<&CRouteView::On6>(6),
    UpdateCommand<&CRouteView::Disable>(6), UpdateCommand<&CRouteView::Disable>(7), )

class CRouteDoc : public CDocument
{
public:
    void OnAny() { g_strRanBy = QStringLiteral("document"); }
    DECLARE_COMMAND_MAP()
};
BEGIN_COMMAND_MAP(CRouteDoc, CDocument, Command<&CRouteDoc::OnAny>(1), Command<&CRouteDoc::OnAny>(2),
    Command<&CRouteDoc::OnAny>(7), )

class CRouteFrame : public CFrameWnd
{
public:
    void OnAny() { g_strRanBy = QStringLiteral("frame"); }
    void OnThrowText() { throw CNotSupportedException(); }
    void OnThrowCancel() { throw CUserException(); }
    void OnThrowMemory() { throw std::bad_alloc(); }
    DECLARE_COMMAND_MAP()
};
// The frame repeats 1 and 2, which targets before it also handle, so a wrong order of the route
// shows up as the wrong name in g_strRanBy.
BEGIN_COMMAND_MAP(CRouteFrame, CFrameWnd, Command<&CRouteFrame::OnAny>(1), Command<&CRouteFrame::OnAny>(2),
    Command<&CRouteFrame::OnAny>(3), Command<&CRouteFrame::OnThrowText>(8),
    Command<&CRouteFrame::OnThrowCancel>(9), Command<&CRouteFrame::OnThrowMemory>(10), )

class CRouteApp : public CWinApp
{
public:
    void OnAny() { g_strRanBy = QStringLiteral("application"); }
    DECLARE_COMMAND_MAP()
};
BEGIN_COMMAND_MAP(CRouteApp, CWinApp, Command<&CRouteApp::OnAny>(1), Command<&CRouteApp::OnAny>(2),
    Command<&CRouteApp::OnAny>(3), Command<&CRouteApp::OnAny>(4), )

} // namespace

class tst_CommandRoute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void route_data();
    void route();
    void failureIsReported_data();
    void failureIsReported();
    void viewRoutesWithoutFrame();

private:
    // The application is owned here, but the frame is a bare pointer fetched from it in init() and
    // deleted by hand in cleanup().
    std::unique_ptr<CRouteApp> m_pApp;
    CFrameWnd* m_pFrame = nullptr;
};

// Qt Test runs this before each row, not once per table, so every row gets its own application,
// document, frame and view.
void tst_CommandRoute::init()
{
    m_pApp = std::make_unique<CRouteApp>();
    m_pApp->InitApplication({QStringLiteral("tst_commandroute")});
    m_pApp->AddDocTemplate(new CSingleDocTemplate(128, RuntimeClass<CDocument, CRouteDoc>(),
        RuntimeClass<CFrameWnd, CRouteFrame>(), RuntimeClass<CView, CRouteView>()));
    // The template has to be registered first, because the new document and its frame are made
    // from it.
    m_pApp->OnFileNew();
    m_pFrame = m_pApp->GetMainWnd();
    QVERIFY(m_pFrame);
    // Cleared last, so a name left by the previous row or by the setup cannot pass for the result.
    // The rows where nothing may run expect exactly this empty text.
    g_strRanBy.clear();
}

void tst_CommandRoute::cleanup()
{
    // The frame is deleted while the application still exists; resetting the application first
    // would leave the frame to be torn down without it.
    delete m_pFrame;
    m_pApp.reset();
}

void tst_CommandRoute::route_data()
{
    QTest::addColumn<quint32>("nID");
    QTest::addColumn<ECommandSource>("source");
    QTest::addColumn<QString>("ranBy");
    QTest::addColumn<bool>("handled");

    QTest::addRow("view first") << 1u << ECommandSource::Key << "view" << true;
    QTest::addRow("then document") << 2u << ECommandSource::Key << "document" << true;
    QTest::addRow("then frame") << 3u << ECommandSource::Key << "frame" << true;
    // No target reports a state for 4. A command without an answer about its state counts as
    // enabled, even when it comes from another program.
    QTest::addRow("application last") << 4u << ECommandSource::External << "application" << true;
    QTest::addRow("nobody") << 5u << ECommandSource::Key << "" << false;
    QTest::addRow("disabled from key dropped") << 6u << ECommandSource::Key << "" << false;
    QTest::addRow("disabled from bus dropped") << 6u << ECommandSource::External << "" << false;
    // The same id that is dropped from a key or from the bus runs here: a call from the program
    // itself does not ask for the state.
    QTest::addRow("program skips state") << 6u << ECommandSource::Program << "view" << true;
    // The document could handle 7 and reports no state of its own, but the view answers first with
    // disabled. The command is dropped before the document's handler is reached.
    QTest::addRow("state of the first answer decides") << 7u << ECommandSource::Key << "" << false;
}

void tst_CommandRoute::route()
{
    QFETCH(quint32, nID);
    QFETCH(ECommandSource, source);
    QFETCH(QString, ranBy);
    QFETCH(bool, handled);

    QCOMPARE(m_pFrame->OnCommand(nID, source), handled);
    QCOMPARE(g_strRanBy, ranBy);
}

void tst_CommandRoute::failureIsReported_data()
{
    QTest::addColumn<quint32>("nID");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");

    QTest::addRow("own text, stop icon")
        << 8u << QStringLiteral("不支持尝试执行的操作。") << int(QMessageBox::Critical);
    // Empty text and icon 0 are also the starting values in failureIsReported(), so this row
    // passes only if no box with a text or icon was seen.
    QTest::addRow("cancellation shows nothing") << 9u << QString() << 0;
    QTest::addRow("out of memory") << 10u << QStringLiteral("内存不足。") << int(QMessageBox::Warning);
}

void tst_CommandRoute::failureIsReported()
{
    QFETCH(quint32, nID);
    QFETCH(QString, text);
    QFETCH(int, icon);

    QString strShown;
    QString strCaption;
    int nIconShown = 0;
    // OnCommand() does not return while its message box is open, so the box has to be read and
    // closed from inside its own event loop. The timer does that and must be running before the
    // command is sent. Without accept() the test would hang.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        // With no modal window, or one that is not a message box, the cast gives null and the next
        // tick, 20 ms later, tries again.
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            strShown = pBox->text();
            strCaption = pBox->windowTitle();
            nIconShown = pBox->icon();
            pBox->accept();
        }
    });
    poll.start(20);
    // A handler that throws counts as not handled, and the exception must not leave OnCommand(),
    // whether or not it was reported.
    QVERIFY(!m_pFrame->OnCommand(nID, ECommandSource::Key));
    QCOMPARE(strShown, text);
    QCOMPARE(nIconShown, icon);
    if (!text.isEmpty())
        QCOMPARE(strCaption, QStringLiteral("禾澜"));
}

void tst_CommandRoute::viewRoutesWithoutFrame()
{
    // A command given to the view goes on to its document, and from there to the template, never back up.
    CView* pView = m_pFrame->GetActiveView();
    // The view has no handler for 2, so the document's runs. Id 3 is handled by the frame and the
    // application only, so the same call must fail for it even though both exist.
    QVERIFY(pView->OnCmdMsg(2, nullptr));
    QCOMPARE(g_strRanBy, QStringLiteral("document"));
    QVERIFY(!pView->OnCmdMsg(3, nullptr));
}

// Frames and message boxes are widgets and need a QApplication, which this macro creates before
// the tests run.
QTEST_MAIN(tst_CommandRoute)
#include "tst_commandroute.moc"
