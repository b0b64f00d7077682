#pragma once

// The program's own resource and command identifiers.

#include <QtGlobal>

inline constexpr quint32 IDR_MAINFRAME = 128;
inline constexpr quint32 IDR_TARVELTYPE = 129;
inline constexpr quint32 IDD_ABOUTBOX = 100;
inline constexpr quint32 IDD_ADDRESS = 130;
inline constexpr quint32 IDP_SOCKETS_INIT_FAILED = 104;

// Icons that picture the navigation commands and a badge; the program carries them but shows none.
inline constexpr quint32 IDI_GO_FORWARD = 132;
inline constexpr quint32 IDI_GO_BACK = 133;
inline constexpr quint32 IDI_VIEW_STOP = 134;
inline constexpr quint32 IDI_VIEW_REFRESH = 135;
inline constexpr quint32 IDI_BADGE = 136;

// Controls.
inline constexpr int IDC_URL = 1001;

inline constexpr quint32 ID_NAVIGATE = 32771;
inline constexpr quint32 ID_GO_FORWARD = 32772;
inline constexpr quint32 ID_GO_BACK = 32773;
inline constexpr quint32 ID_GO_HOME = 32774;
inline constexpr quint32 ID_VIEW_STOP = 32775;
inline constexpr quint32 ID_VIEW_REFRESH = 32776;
