#include "framework/cdialog.h"

#include "framework/afxres.h"
#include "framework/cframewnd.h"
#include "framework/cwinapp.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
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
    QWidget* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (pOwner)
        setParent(pOwner, windowFlags());
    if (!CreateFromTemplate())
        return -1;
    if (!OnInitDialog())
        return -1;
    CenterWindow();
    setModal(true);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDialog::CenterWindow()
{
    QWidget* pOwner = parentWidget();
    QRect area;
    if (pOwner && pOwner->isVisible() && !pOwner->isMinimized()) {
        area = pOwner->frameGeometry();
    } else {
        const QScreen* pScreen
            = pOwner && pOwner->screen() ? pOwner->screen() : QGuiApplication::primaryScreen();
        area = pScreen ? pScreen->availableGeometry() : QRect();
    }
    if (area.isValid()) {
        QRect frame(QPoint(), frameSize().expandedTo(size()));
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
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
    DoDataExchange(&dx);
    return true;
}

void CDialog::EndDialog(int nResult)
{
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
