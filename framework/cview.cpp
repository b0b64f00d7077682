#include "framework/cview.h"

#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "res/afxres.h"

BEGIN_COMMAND_MAP(CView, CCmdTarget, UpdateCommand<&CView::OnUpdateNextPaneMenu>(ID_NEXT_PANE),
    UpdateCommand<&CView::OnUpdateNextPaneMenu>(ID_PREV_PANE), Command<&CView::OnNextPaneCmd>(ID_NEXT_PANE),
    Command<&CView::OnNextPaneCmd>(ID_PREV_PANE), )

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The thin border that the frame asks for becomes a sunken client edge.
    cs.bClientEdge = true;
    return true;
}

bool CView::Create(CFrameWnd* pParent, int nID, CCreateContext* pContext)
{
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return false;
    setParent(pParent);
    if (cs.bClientEdge) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setLineWidth(2);
    }
    m_pParentFrame = pParent;
    // The frame holds one pane only, so the pane's id finds nothing that the frame does not already hold.
    Q_UNUSED(nID);
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return true;
}

bool CView::OnCmdMsg(quint32 nID, CCmdUI* pCmdUI)
{
    if (CCmdTarget::OnCmdMsg(nID, pCmdUI))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, pCmdUI);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}
