#pragma once

#include "framework/cdialog.h"

#include <QString>

// Asks for an address for the view. The box opens with the start address every time; the text comes back
// exactly as typed, not checked and not cleaned up: what an address means is for the view and its engine.
class CAddressDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CAddressDlg(QWidget* pParent = nullptr);

    QString m_strURL;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
