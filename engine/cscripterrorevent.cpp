/*
 * Looks a detail up by its exact name; with a null pvarResult the call only tells whether it is
 * there.
 */
#include "engine/cscripterrorevent.h"

CScriptErrorEvent::CScriptErrorEvent(QVariantMap details)
    : m_details(std::move(details))
{ }

HRESULT CScriptErrorEvent::GetProperty(const QString& strName, QVariant* pvarResult) const
{
    const auto it = m_details.constFind(strName);
    if (it == m_details.cend())
        return DISP_E_MEMBERNOTFOUND;
    if (pvarResult)
        *pvarResult = it.value();
    return S_OK;
}
