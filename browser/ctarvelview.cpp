#include "browser/ctarvelview.h"

#include "browser/caddressdlg.h"
#include "browser/cmycontrolsite.h"
#include "browser/startaddress.h"
#include "engine/cbrowserprofile.h"
#include "res/afxres.h"
#include "res/resource.h"

BEGIN_COMMAND_MAP(CTarvelView, CHtmlView, Command<&CTarvelView::OnNavigate>(ID_NAVIGATE),
    Command<&CTarvelView::OnGoForward>(ID_GO_FORWARD), Command<&CTarvelView::OnGoBack>(ID_GO_BACK),
    Command<&CTarvelView::OnGoHome>(ID_GO_HOME), Command<&CTarvelView::OnViewStop>(ID_VIEW_STOP),
    Command<&CTarvelView::OnViewRefresh>(ID_VIEW_REFRESH), )

void CTarvelView::OnInitialUpdate()
{
    CHtmlView::OnInitialUpdate();
    SetSilent(true);
    Navigate2(TarvelStartAddress());
}

bool CTarvelView::CreateControlSite(COleControlSite** ppSite)
{
    if (!ppSite)
        return false;
    *ppSite = new CMyControlSite(CBrowserProfile::Get(), this);
    return true;
}

void CTarvelView::OnNavigate()
{
    CAddressDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    // Like the load at the initial update, the load the user asks for runs silent: the mode is set again
    // rather than trusted to have stayed on.
    SetSilent(true);
    Navigate2(dlg.m_strURL);
}

void CTarvelView::OnGoForward()
{
    GoForward();
}

void CTarvelView::OnGoBack()
{
    GoBack();
}

void CTarvelView::OnGoHome()
{
    GoHome();
}

void CTarvelView::OnViewStop()
{
    Stop();
}

void CTarvelView::OnViewRefresh()
{
    Refresh();
}
