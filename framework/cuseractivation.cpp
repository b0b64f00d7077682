#include "framework/cuseractivation.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

CUserActivation::CUserActivation(QObject* pParent)
    : QObject(pParent)
{
    pParent->installEventFilter(this);
}

CUserActivation* CUserActivation::Instance()
{
    static QPointer<CUserActivation> pInstance;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pInstance && pApp)
        pInstance = new CUserActivation(pApp);
    return pInstance;
}

quint64 CUserActivation::Count()
{
    CUserActivation* pInstance = Instance();
    return pInstance ? pInstance->m_nCount : 0;
}

qint64 CUserActivation::MsecsSinceLast()
{
    CUserActivation* pInstance = Instance();
    return pInstance && pInstance->m_sinceLast.isValid() ? pInstance->m_sinceLast.elapsed() : -1;
}

// A page cannot make such an event: its scripts' events stay inside the engine. The same press reaches
// several receivers on its way; each one counts, which changes nothing for a comparison.
bool CUserActivation::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        break;
    default:
        return false;
    }
    if (!pWatched->isWidgetType())
        return false;
    if (!qobject_cast<QDialog*>(static_cast<QWidget*>(pWatched)->window())) {
        ++m_nCount;
        m_sinceLast.start();
    }
    return false;
}
