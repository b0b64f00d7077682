/*
 * A single exchange routine carries m_strURL both ways between the member and the IDC_URL box, pDX
 * giving the direction.
 */
#include "browser/caddressdlg.h"

#include "browser/startaddress.h"
#include "res/resource.h"

CAddressDlg::CAddressDlg(QWidget* pParent)
    : CDialog(IDD_ADDRESS, pParent)
    , m_strURL(TarvelStartAddress())
{ }

void CAddressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_URL, m_strURL);
}
