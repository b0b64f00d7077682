#pragma once

#include "framework/ccmdtarget.h"

#include <QString>

#include <functional>

class CDocument;
class CFrameWnd;
class CView;

// Makes one of a class on request; stands for the class records through which the template creates the
// document, the frame and the view.
template<class T> using CRuntimeClass = std::function<T*()>;

template<class Base, class T> CRuntimeClass<Base> RuntimeClass()
{
    return [] {
        return static_cast<Base*>(new T);
    };
}

// Everything the frame needs to make its view for a document.
struct CCreateContext
{
    CRuntimeClass<CView> m_pNewViewClass;
    CDocument* m_pCurrentDoc = nullptr;
    class CSingleDocTemplate* m_pNewDocTemplate = nullptr;
};

// Ties the one document, its frame and its view together: New and Open reuse them once made. The template
// owns the document until the document is closed.
class CSingleDocTemplate : public CCmdTarget
{
public:
    CSingleDocTemplate(quint32 nIDResource, CRuntimeClass<CDocument> pDocClass,
        CRuntimeClass<CFrameWnd> pFrameClass, CRuntimeClass<CView> pViewClass);
    ~CSingleDocTemplate() override;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    enum EDocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    QString GetDocString(EDocStringIndex index) const;

    // New when strPathName is empty; an open of that file otherwise. Returns the document, or null when it
    // could not be made (the failure has been shown).
    virtual CDocument* OpenDocumentFile(const QString& strPathName, bool bMakeVisible = true);

    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }
    void RemoveDocument(CDocument* pDoc);

    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    void SetDefaultTitle(CDocument* pDoc);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);

private:
    quint32 m_nIDResource;
    CRuntimeClass<CDocument> m_pDocClass;
    CRuntimeClass<CFrameWnd> m_pFrameClass;
    CRuntimeClass<CView> m_pViewClass;
    CDocument* m_pOnlyDoc = nullptr;
};
