/*
 * Looks a command up in the linked tables and runs the first handler of the kind asked for. The
 * null base pointer below ends the chain.
 */
#include "framework/ccmdtarget.h"

const CCmdMap CCmdTarget::commandMap = {nullptr, nullptr, 0};

const CCmdMap* CCmdTarget::GetCommandMap() const
{
    return &commandMap;
}

bool CCmdTarget::OnCmdMsg(quint32 nID, CCmdUI* pCmdUI)
{
    return DispatchOwnCommand(nID, pCmdUI);
}

bool CCmdTarget::RunEnabledCommand(quint32 nID)
{
    CCmdUI state(nID);
    OnCmdMsg(nID, &state);
    return state.m_bEnabled && OnCmdMsg(nID, nullptr);
}

bool CCmdTarget::DispatchOwnCommand(quint32 nID, CCmdUI* pCmdUI)
{
    for (const CCmdMap* pMap = GetCommandMap(); pMap; pMap = pMap->pBaseMap) {
        for (int i = 0; i < pMap->nEntries; ++i) {
            const CCmdEntry& entry = pMap->pEntries[i];
            if (nID < entry.nFirstID || nID > entry.nLastID)
                continue;
            // A row that lacks the wanted handler does not end the search: a state query passes
            // over an ID's command row and goes on to its update row.
            if (pCmdUI && entry.pfnUpdate) {
                entry.pfnUpdate(this, pCmdUI);
                return true;
            }
            if (!pCmdUI && entry.pfnCommand) {
                entry.pfnCommand(this, nID);
                return true;
            }
        }
    }
    return false;
}
