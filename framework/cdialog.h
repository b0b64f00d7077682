#pragma once

#include "framework/ccmdtarget.h"
#include "framework/cdialogtemplatebuilder.h"

#include <QDialog>
#include <QString>

class CDialog;

// Moves values between a dialog's members and its controls: towards the controls when the dialog opens, back
// from them when OK is pressed.
class CDataExchange
{
public:
    CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate)
        , m_pDlgWnd(pDlgWnd)
    { }
    bool m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

void DDX_Text(CDataExchange* pDX, int nIDC, QString& value);

// A modal dialog built from a dialog template. OK takes the values back and closes; Esc, Cancel and the close
// box close without them. Enter presses the button that has the focus, or else the default button. It opens
// centred over its owner, the main window unless another is given, with the focus on its first tab stop.
class CDialog : public QDialog, public CCmdTarget
{
    Q_OBJECT

public:
    explicit CDialog(quint32 nIDTemplate, QWidget* pParentWnd = nullptr);

    // IDOK or IDCANCEL; -1 when the dialog cannot be made from its template. IDCANCEL without a dialog while
    // one of the same template is open.
    virtual int DoModal();
    QWidget* GetDlgItem(int nID) const;
    // False when the exchange failed; the failure has been reported.
    bool UpdateData(bool bSaveAndValidate = true);
    void EndDialog(int nResult);

protected:
    // True gives the focus to the first control with a tab stop; false says the dialog has placed it itself.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    void reject() override;

private:
    bool CreateFromTemplate();
    void GotoFirstTabStop();
    // Over the owner, kept within the work area of the owner's monitor.
    void CenterWindow();

    quint32 m_nIDTemplate;
    QWidget* m_pParentWnd;
    QList<CDialogTemplateBuilder::Control> m_controls;
    bool m_bActiveAtEnd = false;
};
