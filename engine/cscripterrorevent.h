#pragma once

#include "engine/iolecommandtarget.h"

#include <QMetaType>
#include <QVariantMap>

// The engine's event object for one script error, from which a host reads the error's details by name:
// "errLine", "errCharacter", "errCode", "errMsg" and "errUrl". A detail that the engine could not learn is
// not there, and reading it fails.
class CScriptErrorEvent
{
public:
    explicit CScriptErrorEvent(QVariantMap details);

    HRESULT GetProperty(const QString& strName, QVariant* pvarResult) const;

private:
    QVariantMap m_details;
};

// The engine hands the event to its host's command target inside the input value.
Q_DECLARE_METATYPE(const CScriptErrorEvent*)
