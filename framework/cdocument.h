#pragma once

#include "framework/ccmdtarget.h"

#include <QList>
#include <QString>

class CFrameWnd;
class CSingleDocTemplate;
class CView;
class QIODevice;

// What a document reads from or writes to; the program's document uses neither direction.
class CArchive
{
public:
    enum EMode { load, store };
    CArchive(QIODevice* pFile, EMode mode)
        : m_pFile(pFile)
        , m_mode(mode)
    { }
    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QIODevice* GetFile() const { return m_pFile; }

private:
    QIODevice* m_pFile;
    EMode m_mode;
};

// The document: a title, a path name and a modified flag, with the views that show it.
class CDocument : public CCmdTarget
{
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& strTitle);
    const QString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const QString& strPathName, bool bAddToMRU = true);
    void ClearPathName() { m_strPathName.clear(); }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CSingleDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    CView* GetFirstView() const;
    // Brings every frame of the document's views up to date with its title.
    void UpdateFrameCounts();

    virtual bool OnNewDocument();
    virtual void Serialize(CArchive& ar);
    // Whether the document may be replaced or closed; the user is asked only when it holds changes.
    virtual bool SaveModified();
    virtual bool CanCloseFrame(CFrameWnd* pFrame);
    // Destroys the document's frames with their views, then the document itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents() { }

    // The document first, then its template.
    bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI) override;

private:
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    CSingleDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_viewList;
};
