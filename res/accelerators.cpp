/*
 * Holds the main frame's keyboard table and gives it out as a view of the constant array or as
 * bytes. The second form is built from the first, so a change to the table reaches both.
 */
#include "res/accelerators.h"

#include "res/afxres.h"
#include "res/resource.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint16 VK_BACK = 0x08;
constexpr quint16 VK_INSERT = 0x2D;
constexpr quint16 VK_DELETE = 0x2E;
constexpr quint16 VK_F6 = 0x75;

// A letter's virtual key is its capital's character code. ACCEL_END must stay on the last entry
// when entries are added.
constexpr ACCEL kMainFrame[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT | ACCEL_END, VK_F6, ID_PREV_PANE},
};

} // namespace

std::span<const ACCEL> AfxLoadAccelerators(quint32 nID)
{
    if (nID == IDR_MAINFRAME)
        return kMainFrame;
    return {};
}

QByteArray AfxLoadAcceleratorResource(quint32 nID)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Eight bytes an entry: Ctrl+N becomes 09 00 4E 00 00 E1 00 00.
    for (const ACCEL& accel : AfxLoadAccelerators(nID))
        stream << quint16(accel.fVirt) << accel.key << accel.cmd << quint16(0);
    return data;
}
