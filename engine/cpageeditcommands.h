#pragma once

#include "framework/ccmdtarget.h"

#include <QPointer>
#include <QWebEnginePage>

// A page's own cut, copy and paste as commands, each enabled only while the page can carry it out now. The
// main window's view and a page's pop-up window both route the clipboard keys here.
class CPageEditCommands : public CCmdTarget
{
public:
    explicit CPageEditCommands(QWebEnginePage* pPage)
        : m_pPage(pPage)
    { }

protected:
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);

    DECLARE_COMMAND_MAP()

private:
    void Trigger(QWebEnginePage::WebAction action);

    QPointer<QWebEnginePage> m_pPage;
};
