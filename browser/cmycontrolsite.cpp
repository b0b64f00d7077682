#include "browser/cmycontrolsite.h"

#include "browser/startaddress.h"
#include "engine/cscripterrorevent.h"

#include <array>

CMyControlSite::CMyControlSite(QWebEngineProfile* pProfile, QObject* pParent)
    : COleControlSite(pProfile, pParent)
{
    // The machine's settings decide for the whole run; without any, all is on.
    SetLegacyPages(TarvelHomeOrigin(), CLegacyPageSwitches::Current());
}

CMyControlSite::~CMyControlSite() = default;

COleControlSite* CMyControlSite::CreatePopupSite()
{
    return new CMyControlSite(profile(), nullptr);
}

HRESULT CMyControlSite::XOleCommandTarget::QueryStatus(
    const QUuid* pguidCmdGroup, quint32 cCmds, OLECMD prgCmds[], QString* pCmdText)
{
    Q_UNUSED(pguidCmdGroup);
    Q_UNUSED(cCmds);
    Q_UNUSED(prgCmds);
    Q_UNUSED(pCmdText);
    return OLECMDERR_E_NOTSUPPORTED;
}

// Reads the script error's details, uses none of them, and answers false: the page's scripts are not to go
// on running. The result is the status of the last read.
HRESULT CMyControlSite::XOleCommandTarget::Exec(
    const QUuid* pguidCmdGroup, quint32 nCmdID, quint32 nCmdexecopt, const QVariant* pvaIn, QVariant* pvaOut)
{
    Q_UNUSED(nCmdexecopt);
    if (!pguidCmdGroup || *pguidCmdGroup != CGID_DocHostCommandHandler)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (nCmdID != OLECMDID_SHOWSCRIPTERROR)
        return OLECMDERR_E_NOTSUPPORTED;

    HRESULT hr = E_NOINTERFACE;
    const CScriptErrorEvent* pEvent
        = pvaIn && pvaIn->metaType() == QMetaType::fromType<const CScriptErrorEvent*>()
        ? pvaIn->value<const CScriptErrorEvent*>()
        : nullptr;
    if (pEvent) {
        static const std::array<QString, 5> names
            = {QStringLiteral("errLine"), QStringLiteral("errCharacter"), QStringLiteral("errCode"),
                QStringLiteral("errMsg"), QStringLiteral("errUrl")};
        for (const QString& strName : names) {
            QVariant varValue;
            hr = pEvent->GetProperty(strName, &varValue);
        }
    }
    // Without an event to read from the answer is the same: the error has reached the host all the same.
    if (pvaOut)
        *pvaOut = QVariant(false);
    return hr;
}
