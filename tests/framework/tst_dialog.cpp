// Dialogs from templates where things go wrong: a template that the program does not have, and a data
// exchange that fails when OK is pressed.

#include "framework/cdialog.h"
#include "framework/cunhurriedmessagebox.h"
#include "res/afxres.h"
#include "res/resource.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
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
    void unhurriedQuestion();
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

// Keys typed on into a question that has just come up answer nothing: not the letter of a button, not even
// with Alt, nor the space bar or Enter on the focused default button; once the box has been up for its
// moment, Alt with the letter answers it, a plain letter or the space bar still not.
void tst_Dialog::unhurriedQuestion()
{
    CUnhurriedMessageBox box(QMessageBox::Question, QStringLiteral("question"), QStringLiteral("start it?"),
        QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // A button that a key answers is pressed at once and clicked a moment later
    // (QAbstractButton::animateClick).
    QList<bool> pressed;
    qint64 nWaitedMs = 0;
    CModalWatcher watcher([&](QWidget* pModal) {
        QElapsedTimer shown;
        shown.start();
        QAbstractButton* pYes = box.button(QMessageBox::Yes);
        // Neither the space bar nor Enter answers with the focused default button meanwhile.
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Space);
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Return);
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Y);
        pressed << pYes->isDown();
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Y, Qt::AltModifier);
        pressed << pYes->isDown();
        QVERIFY(QTest::qWaitFor([&] { return pYes->isEnabled(); }));
        nWaitedMs = shown.elapsed();
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Space);
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Y);
        pressed << pYes->isDown();
        QTest::keyClick(pModal->windowHandle(), Qt::Key_Y, Qt::AltModifier);
        pressed << pYes->isDown();
    });
    QCOMPARE(box.exec(), int(QMessageBox::Yes));
    QCOMPARE(pressed, QList<bool>({false, false, false, true}));
    QVERIFY2(nWaitedMs >= CUnhurriedMessageBox::kWaitMs - 50, qPrintable(QString::number(nWaitedMs)));
}

QTEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
