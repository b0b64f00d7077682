#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <span>

// One accelerator as it is stored: flag byte, virtual key, command.
struct ACCEL
{
    quint8 fVirt;
    quint16 key;
    quint16 cmd;
};

inline constexpr quint8 FVIRTKEY = 0x01;
inline constexpr quint8 FSHIFT = 0x04;
inline constexpr quint8 FCONTROL = 0x08;
inline constexpr quint8 FALT = 0x10;
inline constexpr quint8 ACCEL_END = 0x80;

// The accelerator table with this number, up to and including its entry with the end mark; empty when none.
std::span<const ACCEL> AfxLoadAccelerators(quint32 nID);

// The same table in its stored form: per entry the flag byte (in a 16-bit field), the key, the command and a
// 16-bit filler, all little-endian; the end mark is in the last entry's flags. Empty when there is no table.
QByteArray AfxLoadAcceleratorResource(quint32 nID);
