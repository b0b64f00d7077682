// Dialogs from templates where things go wrong: a template that the program does not have, and a data
// exchange that fails when OK is pressed.

#include "framework/cdialog.h"
#include "res/afxres.h"
#include "res/resource.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include <new>

using TarvelTest::CModalWatcher;

namespace {

// Runs out of memory whenever it reads the controls back.
class COutOfMemoryDlg : public CDialog
{
public:
    COutOfMemoryDlg()
        : CDialog(IDD_ADDRESS)
    { }
    int m_nAttempts = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (pDX->m_bSaveAndValidate) {
            ++m_nAttempts;
            throw std::bad_alloc();
        }
    }
};

} // namespace

class tst_Dialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingTemplate();
    void failedExchangeKeepsDialogOpen();
};

void tst_Dialog::missingTemplate()
{
    CModalWatcher watcher([](QWidget* pModal) { pModal->close(); });
    CDialog dlg(4242);
    QCOMPARE(dlg.DoModal(), -1);
    QVERIFY(!watcher.Seen());
}

void tst_Dialog::failedExchangeKeepsDialogOpen()
{
    COutOfMemoryDlg dlg;
    QStringList shown;
    int nIcon = 0;
    QList<bool> stillOpen;
    CModalWatcher dialog([&](QWidget* pModal) {
        // OK twice: each failure is reported, and the dialog stays for the user to try again or cancel.
        for (int i = 0; i < 2; ++i) {
            CModalWatcher report([&](QWidget* pReport) {
                auto* pBox = qobject_cast<QMessageBox*>(pReport);
                shown << (pBox ? pBox->text() : QString());
                nIcon = pBox ? pBox->icon() : 0;
                pReport->close();
            });
            QTest::keyClick(pModal->windowHandle(), Qt::Key_Return);
            stillOpen << pModal->isVisible();
        }
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Escape);
    });
    QCOMPARE(dlg.DoModal(), IDCANCEL);
    QCOMPARE(dlg.m_nAttempts, 2);
    QCOMPARE(stillOpen, QList<bool>({true, true}));
    QCOMPARE(shown, QStringList(2, QStringLiteral("内存不足。")));
    QCOMPARE(nIcon, int(QMessageBox::Warning));
}

QTEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
