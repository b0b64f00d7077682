/*
 * Opens documents for a program that holds one at a time. OpenDocumentFile reuses the open
 * document and the main window, or makes a document and then a frame, which gets the view's class
 * through the creation context. It then starts the document new or from a file, and runs the
 * frame's initial update last. m_pOnlyDoc decides between reuse and creation.
 */
#include "framework/csingledoctemplate.h"

#include "framework/afxerror.h"
#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"
#include "res/stringtable.h"

CSingleDocTemplate::CSingleDocTemplate(quint32 nIDResource, CRuntimeClass<CDocument> pDocClass,
    CRuntimeClass<CFrameWnd> pFrameClass, CRuntimeClass<CView> pViewClass)
    : m_nIDResource(nIDResource)
    , m_pDocClass(std::move(pDocClass))
    , m_pFrameClass(std::move(pFrameClass))
    , m_pViewClass(std::move(pViewClass))
{ }

// The template made its document; one still open when the template goes (a run that ended without closing
// it, a frame deleted outright) goes with it.
CSingleDocTemplate::~CSingleDocTemplate()
{
    delete m_pOnlyDoc;
}

QString CSingleDocTemplate::GetDocString(EDocStringIndex index) const
{
    // The resource string holds fields parted by newlines: from "A\nB", index 1 gives "B", and
    // index 2 gives an empty string because value() tolerates a missing field.
    return AfxLoadString(m_nIDResource).split(QLatin1Char('\n')).value(index);
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = m_pDocClass();
    pDoc->SetDocTemplate(this);
    // Recorded before a frame exists, so the template's destructor covers the document from here
    // on.
    m_pOnlyDoc = pDoc;
    return pDoc;
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    // The context lives on the stack, so the frame may use its address only until LoadFrame
    // returns.
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;

    CFrameWnd* pFrame = m_pFrameClass();
    if (!pFrame->LoadFrame(m_nIDResource, &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDoc)
{
    QString strTitle = GetDocString(docName);
    if (strTitle.isEmpty())
        strTitle = AfxLoadString(AFX_IDS_UNTITLED);
    pDoc->SetTitle(strTitle);
}

void CSingleDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& strPathName, bool bMakeVisible)
{
    CDocument* pDoc = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;
    if (pDoc) {
        // A false answer ends the opening before the document or its window has been touched.
        if (!pDoc->SaveModified())
            return nullptr;
        pFrame = AfxGetMainWnd();
    } else {
        pDoc = CreateNewDocument();
        bCreated = true;
    }

    // Also reached with a document that was already open, when the application has no main window.
    if (!pFrame) {
        pFrame = CreateNewFrame(pDoc);
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDoc;
            return nullptr;
        }
    }

    if (strPathName.isEmpty()) {
        SetDefaultTitle(pDoc);
        if (!pDoc->OnNewDocument()) {
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        // A document that was there keeps its title, its path and its page when the file cannot be opened;
        // one made for this file goes again with its frame.
        if (!pDoc->OnOpenDocument(strPathName)) {
            if (bCreated)
                pDoc->OnCloseDocument();
            return nullptr;
        }
        pDoc->SetPathName(strPathName);
    }

    CWinApp* pApp = AfxGetApp();
    // Done only after the document has opened, so a frame whose document failed is not made the
    // main window here; one that is already set stays.
    if (bCreated && pApp && !pApp->GetMainWnd())
        pApp->SetMainWnd(pFrame);
    // Comes last, so that the views get their first update from a document that already has its
    // content and path.
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
