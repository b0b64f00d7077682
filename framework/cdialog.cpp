#include "framework/cdialog.h"

#include "framework/afxerror.h"
#include "framework/cframewnd.h"
#include "framework/cmodalkindlock.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

void DDX_Text(CDataExchange* pDX, int nIDC, QString& value)
{
    auto* pEdit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!pEdit)
        return;
    if (pDX->m_bSaveAndValidate)
        value = pEdit->text();
    else
        pEdit->setText(value);
}

CDialog::CDialog(quint32 nIDTemplate, QWidget* pParentWnd)
    : QDialog(
        nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_nIDTemplate(nIDTemplate)
    , m_pParentWnd(pParentWnd)
{ }

bool CDialog::CreateFromTemplate()
{
    const DLGTEMPLATE* pTemplate = AfxLoadDialogTemplate(m_nIDTemplate);
    if (!pTemplate)
        return false;
    m_controls = CDialogTemplateBuilder(*pTemplate).Build(this);
    for (const CDialogTemplateBuilder::Control& control : m_controls) {
        auto* pButton = qobject_cast<QAbstractButton*>(control.pWidget);
        if (!pButton)
            continue;
        const int nID = control.nID;
        connect(pButton, &QAbstractButton::clicked, this, [this, nID] {
            if (nID == IDOK)
                OnOK();
            else if (nID == IDCANCEL)
                OnCancel();
        });
    }
    return true;
}

QWidget* CDialog::GetDlgItem(int nID) const
{
    for (const CDialogTemplateBuilder::Control& control : m_controls) {
        if (control.nID == nID)
            return control.pWidget;
    }
    return nullptr;
}

int CDialog::DoModal()
{
    const CModalKindLock lock(QStringLiteral("dialog %1").arg(m_nIDTemplate));
    if (!lock.IsHeld())
        return IDCANCEL;
    QWidget* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (pOwner)
        setParent(pOwner, windowFlags());
    if (!CreateFromTemplate())
        return -1;
    if (OnInitDialog())
        GotoFirstTabStop();
    CenterWindow();
    setModal(true);
    // A dialog that comes over another modal window (About from the bus over a message box or a file dialog)
    // hands the activation back to that window, which alone takes keys while it is open.
    const QPointer<QWidget> pModalBefore = QApplication::activeModalWidget();
    const int nResult = exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    // The owner takes the activation back from a dialog that had it, so the keys go where they went before;
    // a dialog closed while another program was active leaves that program alone.
    QWidget* pNext = pModalBefore && pModalBefore->isVisible() ? pModalBefore.data() : pOwner;
    if (m_bActiveAtEnd && pNext && pNext->isVisible() && !pNext->isMinimized())
        pNext->activateWindow();
    return nResult;
}

void CDialog::GotoFirstTabStop()
{
    for (const CDialogTemplateBuilder::Control& control : m_controls) {
        if ((control.pWidget->focusPolicy() & Qt::TabFocus) && control.pWidget->isEnabled()) {
            control.pWidget->setFocus();
            return;
        }
    }
}

void CDialog::CenterWindow()
{
    QWidget* pOwner = parentWidget();
    const QScreen* pScreen = pOwner && pOwner->screen() ? pOwner->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = pScreen ? pScreen->availableGeometry() : QRect();
    // A hidden or minimised owner has nothing to be centred over; its monitor's work area stands in for it.
    const QRect area
        = pOwner && pOwner->isVisible() && !pOwner->isMinimized() ? pOwner->frameGeometry() : workArea;
    if (!area.isValid())
        return;
    QRect frame(QPoint(), frameSize().expandedTo(size()));
    frame.moveCenter(area.center());
    // An owner hanging over the edge of its monitor must not take the dialog's caption or buttons with it.
    if (workArea.isValid()) {
        if (frame.right() > workArea.right())
            frame.moveRight(workArea.right());
        if (frame.left() < workArea.left())
            frame.moveLeft(workArea.left());
        if (frame.bottom() > workArea.bottom())
            frame.moveBottom(workArea.bottom());
        if (frame.top() < workArea.top())
            frame.moveTop(workArea.top());
    }
    move(frame.topLeft());
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange* pDX)
{
    Q_UNUSED(pDX);
}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (...) {
        // The dialog stays as it is: the user can try again or cancel.
        AfxReportException(std::current_exception(), EFailureContext::Message);
        return false;
    }
    return true;
}

void CDialog::EndDialog(int nResult)
{
    m_bActiveAtEnd = isActiveWindow();
    done(nResult == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::reject()
{
    OnCancel();
}
