#include "res/toolbars.h"

#include "res/afxres.h"
#include "res/resource.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// The main frame's tool bar. The frame never makes a tool bar, so this is carried and never shown.
constexpr quint16 kMainFrameItems[]
    = {ID_NAVIGATE, ID_GO_HOME, ID_GO_BACK, ID_GO_FORWARD, 0, ID_VIEW_STOP, ID_VIEW_REFRESH, 0, ID_APP_ABOUT};

constexpr TOOLBARDATA kMainFrame = {1, 16, 16, kMainFrameItems};

} // namespace

const TOOLBARDATA* AfxLoadToolBar(quint32 nID)
{
    return nID == IDR_MAINFRAME ? &kMainFrame : nullptr;
}

QByteArray AfxLoadToolBarResource(quint32 nID)
{
    const TOOLBARDATA* pToolBar = AfxLoadToolBar(nID);
    if (!pToolBar)
        return {};
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << pToolBar->wVersion << pToolBar->wWidth << pToolBar->wHeight << quint16(pToolBar->items.size());
    for (quint16 nItem : pToolBar->items)
        stream << nItem;
    return data;
}
