// Print: the command from another program and the page's own print() both open the system's print dialog
// over the main window; printing to a PDF file there gives a PDF of the page, text and all; cancelling prints
// nothing; a print asked for while the dialog is up opens no second dialog; and the main window's close box
// ends the run while the page's own print dialog is up.

#include "cfixtureserver.h"
#include "cwindowmanagermessages.h"
#include "res/afxres.h"
#include "tarveltest.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace TarvelTest;

namespace {

const QByteArray kPage = R"(<!doctype html><html><body><h1>Quarterly figures</h1>
<p>Text of the page to print</p></body></html>)";

// Chooses the PDF file as the dialog's printer (always the last entry) and prints there.
void PrintToFile(QPrintDialog* pDialog, const QString& strFile)
{
    auto* pPrinters = pDialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* pFileName = pDialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* pButtons = pDialog->findChild<QDialogButtonBox*>();
    QVERIFY(pPrinters && pFileName && pButtons);
    pPrinters->setCurrentIndex(pPrinters->count() - 1);
    pFileName->setText(strFile);
    pButtons->button(QDialogButtonBox::Ok)->click();
}

QString PdfText(const QString& strFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {strFile, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class tst_Print : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void printDialog_data();
    void printDialog();
    void secondPrintWhileDialogIsUp();
    void closeBoxWhilePagePrintDialogIsUp();

private:
    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
    QTemporaryDir m_output;
};

void tst_Print::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
        "pdftotext (Debian package poppler-utils) reads the printed PDF");
    QVERIFY(m_output.isValid());
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kPage},
    }));
}

void tst_Print::init()
{
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->Start());
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
}

void tst_Print::cleanup()
{
    m_pRun.reset();
}

void tst_Print::printDialog_data()
{
    QTest::addColumn<bool>("fromPage");
    QTest::addColumn<bool>("accept");

    QTest::addRow("print command from another program") << false << true;
    QTest::addRow("the page's own print()") << true << true;
    QTest::addRow("cancelled in the dialog") << false << false;
}

void tst_Print::printDialog()
{
    QFETCH(bool, fromPage);
    QFETCH(bool, accept);

    const QString strFile = m_output.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
    QSignalSpy pdfDone(m_pRun->Page(), &QWebEnginePage::pdfPrintingFinished);
    QWidget* pOwner = nullptr;
    bool bModal = false;
    CModalWatcher watcher([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QPrintDialog*>(pModal);
        QVERIFY(pDialog);
        pOwner = pDialog->parentWidget();
        bModal = pDialog->isModal();
        if (accept)
            PrintToFile(pDialog, strFile);
        else
            pDialog->reject();
    });
    if (fromPage)
        m_pRun->Page()->runJavaScript(QStringLiteral("print()"));
    else
        QVERIFY(m_pRun->Command(ID_FILE_PRINT));
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen(), 15000);
    // The page's own print belongs to no window, so that the main window keeps its close box while it is up;
    // the user's print is modal to the main window.
    QCOMPARE(pOwner, fromPage ? nullptr : m_pRun->Frame());
    QVERIFY(bModal);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    if (!accept) {
        QVERIFY(!QFileInfo::exists(strFile));
        QVERIFY(pdfDone.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(pdfDone.size(), 1, 30000);
    QCOMPARE(pdfDone.first().at(0).toString(), strFile);
    QVERIFY(pdfDone.first().at(1).toBool());
    QVERIFY(QFileInfo(strFile).size() > 0);
    const QString strText = PdfText(strFile);
    QVERIFY2(strText.contains(QStringLiteral("Quarterly figures"))
            && strText.contains(QStringLiteral("Text of the page to print")),
        qPrintable(strText));
}

// Another program, or the page calling print() again, while the dialog is up: no second dialog, and the first
// one still prints.
void tst_Print::secondPrintWhileDialogIsUp()
{
    const QString strFile = m_output.filePath(QStringLiteral("once.pdf"));
    QSignalSpy pdfDone(m_pRun->Page(), &QWebEnginePage::pdfPrintingFinished);
    bool bAgainHandled = false;
    bool bSecondDialog = false;
    CModalWatcher first([&](QWidget* pModal) {
        // Any other dialog is recorded and closed, so that a second one cannot hold the test.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* pOther = QApplication::activeModalWidget();
            if (pOther && pOther != pModal) {
                bSecondDialog = true;
                pOther->close();
            }
        });
        closer.start(20);
        bAgainHandled = m_pRun->Command(ID_FILE_PRINT);
        PrintToFile(qobject_cast<QPrintDialog*>(pModal), strFile);
    });
    QVERIFY(m_pRun->Command(ID_FILE_PRINT));
    QVERIFY(first.Seen());
    QVERIFY(bAgainHandled);
    QVERIFY(!bSecondDialog);
    QTRY_COMPARE_WITH_TIMEOUT(pdfDone.size(), 1, 30000);
    QVERIFY(PdfText(strFile).contains(QStringLiteral("Quarterly figures")));
}

// The page's own print dialog, which came up without any action of the user's, leaves the main window its
// close box: a click on it ends the run, and the dialog goes with the window.
void tst_Print::closeBoxWhilePagePrintDialogIsUp()
{
    QPointer<CFrameWnd> pFrame = m_pRun->Frame();
    QPointer<QWidget> pDialog;
    bool bCloseSent = false;
    CModalWatcher watcher([&](QWidget* pModal) {
        pDialog = pModal;
        bCloseSent = CWindowManagerMessages::ClickCloseBox(pFrame->winId());
        // A close box that did nothing leaves the dialog up; it is closed here after a while, so that the
        // test goes on to fail rather than hang.
        QTimer::singleShot(10000, pModal, &QWidget::close);
    });
    m_pRun->Page()->runJavaScript(QStringLiteral("print()"));
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen(), 15000);
    QVERIFY(bCloseSent);
    QTRY_VERIFY2_WITH_TIMEOUT(!pFrame, "the main window is still there", 5000);
    QVERIFY(!pDialog);
    QVERIFY(!m_pRun->App().GetMainWnd());
}

QTEST_MAIN(tst_Print)
#include "tst_print.moc"
