/*
 * Maps the cut, copy and paste commands to the page's own web actions. Before a command is
 * offered, its update handler asks the page whether it can carry it out; the command itself goes
 * through Trigger without asking again.
 */
#include "engine/cpageeditcommands.h"

#include "engine/cpageeditstate.h"
#include "res/afxres.h"

BEGIN_COMMAND_MAP(CPageEditCommands, CCmdTarget, Command<&CPageEditCommands::OnEditCut>(ID_EDIT_CUT),
    UpdateCommand<&CPageEditCommands::OnUpdateEditCut>(ID_EDIT_CUT),
    Command<&CPageEditCommands::OnEditCopy>(ID_EDIT_COPY),
    UpdateCommand<&CPageEditCommands::OnUpdateEditCopy>(ID_EDIT_COPY),
    Command<&CPageEditCommands::OnEditPaste>(ID_EDIT_PASTE),
    UpdateCommand<&CPageEditCommands::OnUpdateEditPaste>(ID_EDIT_PASTE), )

void CPageEditCommands::Trigger(QWebEnginePage::WebAction action)
{
    // The pointer clears itself when the page is destroyed, so a late command does nothing.
    if (m_pPage)
        m_pPage->triggerAction(action);
}

void CPageEditCommands::OnEditCut()
{
    Trigger(QWebEnginePage::Cut);
}

void CPageEditCommands::OnEditCopy()
{
    Trigger(QWebEnginePage::Copy);
}

void CPageEditCommands::OnEditPaste()
{
    Trigger(QWebEnginePage::Paste);
}

void CPageEditCommands::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    // Query may run a nested event loop for up to about a second, so other events can be handled
    // before Enable is called.
    pCmdUI->Enable(CPageEditState::Query(m_pPage).CanCut());
}

void CPageEditCommands::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPageEditState::Query(m_pPage).CanCopy());
}

void CPageEditCommands::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPageEditState::Query(m_pPage).CanPaste());
}
