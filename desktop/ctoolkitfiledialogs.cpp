#include "desktop/ctoolkitfiledialogs.h"

#include "framework/cfilelistmodel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>

void CToolkitFileDialogs::Install()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp->findChild<CToolkitFileDialogs*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    pApp->installEventFilter(new CToolkitFileDialogs(pApp));
}

bool CToolkitFileDialogs::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A dialog that the desktop's chooser stands in for has no list of its own; setProxyModel leaves it be.
    if (pEvent->type() == QEvent::Show) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pWatched); pDialog && !pDialog->proxyModel())
            pDialog->setProxyModel(new CFileListModel(pDialog));
    }
    return QObject::eventFilter(pWatched, pEvent);
}
