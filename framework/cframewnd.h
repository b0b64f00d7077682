#pragma once

#include "framework/ccmdtarget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CAcceleratorKeyFilter;
class CAcceleratorTable;
class CDocument;
class CView;
struct CCreateContext;

// Where a command came from. Commands from a key or from another program are dropped when their state
// handler reports them disabled; the program's own calls skip that check.
enum class ECommandSource { Key, External, Program };

// The parameters a window is created with; PreCreateWindow may change them.
struct CREATESTRUCT
{
    QString lpszName;
    bool bAddDocumentTitle = true;
    bool bClientEdge = false;
};

// A top-level window holding one view over its whole client area. It owns the accelerator table, routes
// commands and builds its caption from the document's title and its own.
class CFrameWnd : public QWidget, public CCmdTarget
{
    Q_OBJECT

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from the resources with this number, the view inside it, and loads the accelerators.
    // False when the window could not be created; the caller then deletes the frame.
    virtual bool LoadFrame(quint32 nIDResource, CCreateContext* pContext);

    CView* GetActiveView() const;
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const;

    // Every view gets its initial update, the caption follows the document, and the frame is shown.
    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);
    // Shows the frame (restored if it was minimised), brings it to the front and activates it.
    void ActivateFrame();
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    // Text for the message line; this frame has none, so the text is shown nowhere.
    virtual void SetMessageText(const QString& strText);

    // A command as the user or another program gives it: the state is asked first when the source asks for
    // it, then the route runs it; a failure is reported as the user sees it. True when a handler ran.
    bool OnCommand(quint32 nID, ECommandSource source);

    // The active view, its document, the document's template, this frame, and last the application.
    bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI) override;

    // Hides the window, then destroys it with its view. From inside a modal loop the modal windows are closed
    // first, and the window goes once control is back in the program's own loop; commands that arrive
    // meanwhile are dropped.
    void DestroyWindow();

    QString GetTitle() const { return m_strTitle; }
    // The table that the window's keys are translated by; empty until the frame is loaded.
    const CAcceleratorTable& GetAccelerators() const;

protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    virtual int OnCreate(CCreateContext* pContext);
    // Makes the view of the creation context as the frame's pane.
    bool CreateView(CCreateContext* pContext);
    void RecalcLayout();

    void closeEvent(QCloseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

    QString m_strTitle;

private:
    void PublishToShell();
    // Keeps the main window's place, size and state, and what its view keeps, for the next run.
    void SaveWindowState();
    static void CloseModalWindows();

    CAcceleratorKeyFilter* m_pKeyFilter = nullptr;
    QPointer<CView> m_pViewActive;
    bool m_bAddDocumentTitle = true;
    bool m_bShownOnce = false;
    bool m_bDestroying = false;
    bool m_bRestoreMaximized = false;
    bool m_bStateSaved = false;
};
