#include "framework/cdocument.h"

#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwinapp.h"

#include <QFileInfo>

CDocument::~CDocument()
{
    // Views that outlive the document (their frame goes on the next turn of the loop) must not reach back.
    for (CView* pView : std::as_const(m_viewList))
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& strTitle)
{
    m_strTitle = strTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const QString& strPathName, bool bAddToMRU)
{
    m_strPathName = QFileInfo(strPathName).absoluteFilePath();
    SetTitle(QFileInfo(m_strPathName).fileName());
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    m_viewList.append(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_viewList.removeAll(pView);
}

CView* CDocument::GetFirstView() const
{
    for (CView* pView : m_viewList) {
        if (pView)
            return pView;
    }
    return nullptr;
}

void CDocument::UpdateFrameCounts()
{
    for (CView* pView : m_viewList) {
        if (pView && pView->GetParentFrame())
            pView->GetParentFrame()->OnUpdateFrameTitle(true);
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

void CDocument::Serialize(CArchive& ar)
{
    Q_UNUSED(ar);
}

bool CDocument::SaveModified()
{
    return true;
}

bool CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    Q_UNUSED(pFrame);
    return SaveModified();
}

void CDocument::OnCloseDocument()
{
    const QList<CView*> views = m_viewList;
    for (CView* pView : views) {
        if (pView && pView->GetParentFrame())
            pView->GetParentFrame()->DestroyWindow();
    }
    DeleteContents();
    delete this;
}

bool CDocument::OnCmdMsg(quint32 nID, CCmdUI* pCmdUI)
{
    if (CCmdTarget::OnCmdMsg(nID, pCmdUI))
        return true;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, pCmdUI);
}
