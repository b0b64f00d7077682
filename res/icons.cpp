#include "res/icons.h"

#include "res/resource.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// The program's icon: one large white character on a solid blue square.
QPixmap DrawMainIcon(int nSize)
{
    QPixmap pixmap(nSize, nSize);
    pixmap.fill(QColor(0x1f, 0x5f, 0xbf));
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(nSize * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("禾"));
    return pixmap;
}

} // namespace

QIcon AfxLoadIcon(quint32 nID)
{
    if (nID != IDR_MAINFRAME)
        return {};
    QIcon icon;
    for (int nSize : {16, 32, 48})
        icon.addPixmap(DrawMainIcon(nSize));
    return icon;
}
