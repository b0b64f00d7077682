#pragma once

#include "engine/colecontrolsite.h"
#include "engine/iolecommandtarget.h"

// The site that the view gives the engine: the framework's site with a command target added, which answers
// the engine's script-error command by telling it not to go on running the page's scripts, and refuses every
// other command. It shows nothing and keeps nothing.
class CMyControlSite : public COleControlSite
{
    Q_OBJECT

public:
    CMyControlSite(QWebEngineProfile* pProfile, QObject* pParent);
    ~CMyControlSite() override;

    IOleCommandTarget* GetCommandTarget() override { return &m_xOleCommandTarget; }

protected:
    COleControlSite* CreatePopupSite() override;

private:
    class XOleCommandTarget : public IOleCommandTarget
    {
    public:
        HRESULT QueryStatus(
            const QUuid* pguidCmdGroup, quint32 cCmds, OLECMD prgCmds[], QString* pCmdText) override;
        HRESULT Exec(const QUuid* pguidCmdGroup, quint32 nCmdID, quint32 nCmdexecopt, const QVariant* pvaIn,
            QVariant* pvaOut) override;
    };

    XOleCommandTarget m_xOleCommandTarget;
};
