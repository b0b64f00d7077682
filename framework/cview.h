#pragma once

#include "framework/ccmdtarget.h"

#include <QFrame>

class CDocument;
class CFrameWnd;
class CWindowState;
struct CCreateContext;
struct CREATESTRUCT;

// A view: the pane of a frame that shows its document. It routes commands to its document after itself.
class CView : public QFrame, public CCmdTarget
{
    Q_OBJECT

public:
    CView();
    ~CView() override;

    // Creates the view as the frame's pane and attaches it to the document of the context.
    virtual bool Create(CFrameWnd* pParent, int nID, CCreateContext* pContext);
    virtual void OnInitialUpdate() { }
    // What the view carries from run to run in the window's state, saved as the window goes and restored as
    // it is made; nothing by default.
    virtual void SaveState(CWindowState& state) const { Q_UNUSED(state); }
    virtual void RestoreState(const CWindowState& state) { Q_UNUSED(state); }

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

    // The view itself, then its document.
    bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI) override;

protected:
    virtual bool PreCreateWindow(CREATESTRUCT& cs);

    // Next and previous pane move between the panes of a split window; this frame is never split.
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
    void OnNextPaneCmd() { }

    DECLARE_COMMAND_MAP()

    friend class CDocument;
    CDocument* m_pDocument = nullptr;

private:
    CFrameWnd* m_pParentFrame = nullptr;
};
