/*
 * A process-wide set holds the kinds now open; a lock enters its kind only if it is absent.
 */
#include "framework/cmodalkindlock.h"

#include "framework/afxlogging.h"

#include <QSet>

namespace {

QSet<QString>& OpenKinds()
{
    static QSet<QString> kinds;
    return kinds;
}

} // namespace

CModalKindLock::CModalKindLock(const QString& strKind)
    : m_strKind(strKind)
    , m_bHeld(!OpenKinds().contains(strKind))
{
    if (m_bHeld)
        OpenKinds().insert(m_strKind);
    else
        qCInfo(lcFramework) << "Dropped: a modal window of this kind is open already:" << m_strKind;
}

CModalKindLock::~CModalKindLock()
{
    // A refused lock must leave the entry alone: it belongs to the lock still open.
    if (m_bHeld)
        OpenKinds().remove(m_strKind);
}
