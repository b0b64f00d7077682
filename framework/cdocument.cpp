#include "framework/cdocument.h"

#include "framework/afxerror.h"
#include "framework/cfile.h"
#include "framework/cfileexception.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwaitcursor.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <QFileInfo>

BEGIN_COMMAND_MAP(CDocument, CCmdTarget, Command<&CDocument::OnFileClose>(ID_FILE_CLOSE),
    Command<&CDocument::OnFileSave>(ID_FILE_SAVE), Command<&CDocument::OnFileSaveAs>(ID_FILE_SAVE_AS), )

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

bool CDocument::OnOpenDocument(const QString& strPathName)
{
    try {
        // Opened for reading only. Other programs cannot be kept from writing to it meanwhile: the system has
        // no such sharing mode, only advisory locks that a writer need not ask about.
        CFile file;
        OpenFile(file, strPathName, CFile::modeRead);
        SerializeOpenFile(file, CArchive::load);
    } catch (...) {
        ReportSaveLoadException(strPathName, std::current_exception(), AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& strPathName)
{
    return SaveToFile(strPathName, CFile::modeCreate | CFile::modeReadWrite) == ESaved::Saved;
}

CDocument::ESaved CDocument::SaveToFile(const QString& strPathName, unsigned nOpenFlags)
{
    CFile file;
    try {
        CWaitCursor wait;
        OpenFile(file, strPathName, nOpenFlags);
        if (nOpenFlags & CFile::modeNoTruncate) {
            if (file.GetLength() != 0) {
                file.Abort();
                return ESaved::HoldsData;
            }
            // What a truncating open would have done to the empty file: it counts as written now.
            file.SetLength(0);
        }
        SerializeOpenFile(file, CArchive::store);
    } catch (...) {
        file.Abort();
        // Only a file that this save made goes again: one that was there before may be the user's, and
        // deleting it would lose more than the save did.
        if (file.WasCreated())
            CFile::Remove(file.GetFilePath());
        ReportSaveLoadException(strPathName, std::current_exception(), AFX_IDP_FAILED_TO_SAVE_DOC);
        return ESaved::Failed;
    }
    SetModifiedFlag(false);
    return ESaved::Saved;
}

void CDocument::OpenFile(CFile& file, const QString& strPathName, unsigned nOpenFlags)
{
    CFileException fe;
    if (!file.Open(strPathName, nOpenFlags, &fe))
        throw fe;
}

void CDocument::SerializeOpenFile(CFile& file, CArchive::EMode mode)
{
    CArchive ar(&file, mode);
    Serialize(ar);
    ar.Close();
    file.Close();
}

bool CDocument::DoFileSave()
{
    const QFileInfo file(m_strPathName);
    if (m_strPathName.isEmpty() || !file.exists() || file.isDir() || !file.isWritable())
        return DoSave(QString());
    // A file that holds anything is not emptied without a question: the document holds nothing, so saving
    // in place over a file that was opened, or written to since, would lose all that is in it. The user
    // names the file instead, and the dialog asks before it replaces one. The file opened is the one that
    // counts, never emptied by the open: another file may have taken the name since it was looked at.
    switch (SaveToFile(m_strPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::modeNoTruncate)) {
    case ESaved::Saved:
        SetPathName(m_strPathName);
        return true;
    case ESaved::Failed:
        return false;
    case ESaved::HoldsData:
        break;
    }
    return DoSave(QString());
}

bool CDocument::DoSave(const QString& strPathName)
{
    QString strNewName = strPathName;
    if (strNewName.isEmpty()) {
        strNewName = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        CWinApp* pApp = AfxGetApp();
        if (!pApp || !pApp->DoPromptFileName(strNewName, AFX_IDS_SAVEFILE, false))
            return false;
    }
    if (!OnSaveDocument(strNewName))
        return false;
    SetPathName(strNewName);
    return true;
}

void CDocument::ReportSaveLoadException(
    const QString& strPathName, std::exception_ptr pException, quint32 nIDPDefault)
{
    try {
        std::rethrow_exception(pException);
    } catch (const CUserException&) {
    } catch (CFileException& e) {
        if (e.m_strFileName.isEmpty())
            e.m_strFileName = QFileInfo(strPathName).absoluteFilePath();
        AfxMessageBox(e.GetErrorMessage());
    } catch (...) {
        AfxMessageBox(nIDPDefault);
    }
}

void CDocument::OnFileClose()
{
    // The document's frames go with it; the main window among them ends the run as its close box does.
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(QString());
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
