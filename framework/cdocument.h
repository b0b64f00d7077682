#pragma once

#include "framework/carchive.h"
#include "framework/ccmdtarget.h"

#include <QList>
#include <QString>

#include <exception>

class CFile;
class CFrameWnd;
class CSingleDocTemplate;
class CView;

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
    // The open step: the file is opened for reading and handed to Serialize, then closed. False when that
    // failed; the failure has been shown and the document is as it was.
    virtual bool OnOpenDocument(const QString& strPathName);
    // Writes the document through Serialize to the file, created or emptied first. False when that failed;
    // the failure has been shown, and a file that this save made has been removed again.
    virtual bool OnSaveDocument(const QString& strPathName);
    // Save: in place when the document's file is there, may be written and holds nothing; else under a name
    // the user picks. Whether it holds anything is read from the file that the save opened.
    bool DoFileSave();
    // Saves under strPathName, or asks for a name when it is empty; on success the file becomes the
    // document's. False when the user cancelled or the save failed.
    bool DoSave(const QString& strPathName);
    // Tells the user why a save or an open failed: a file error by its cause, anything else by nIDPDefault.
    virtual void ReportSaveLoadException(
        const QString& strPathName, std::exception_ptr pException, quint32 nIDPDefault);
    virtual void Serialize(CArchive& ar);
    // Whether the document may be replaced or closed; the user is asked only when it holds changes.
    virtual bool SaveModified();
    virtual bool CanCloseFrame(CFrameWnd* pFrame);
    // Destroys the document's frames with their views, then the document itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents() { }

    // The document first, then its template.
    bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI) override;

protected:
    // Close: the document and its frames go, as when the main window's close box is used.
    void OnFileClose();
    void OnFileSave();
    // Save As: always asks for the name first, then saves as Save does.
    void OnFileSaveAs();

    DECLARE_COMMAND_MAP()

private:
    enum class ESaved { Saved, Failed, HoldsData };
    // The save step of OnSaveDocument, which opens the file with nOpenFlags; with CFile::modeNoTruncate a
    // file that holds data is closed again untouched (HoldsData), and nothing is shown.
    ESaved SaveToFile(const QString& strPathName, unsigned nOpenFlags);
    // Throws what failed.
    static void OpenFile(CFile& file, const QString& strPathName, unsigned nOpenFlags);
    // Runs Serialize over the open file in the direction of mode, then closes it; throws what failed.
    void SerializeOpenFile(CFile& file, CArchive::EMode mode);

    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    CSingleDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_viewList;
};
