#pragma once

// The program's own texts beyond the resource catalogue's string table: what the shell shows of the downloads
// that the platform's browser used to handle by itself, and of a second start while the program runs. Their
// numbers lie in a range of their own that the catalogue does not use; AfxLoadString finds them like any
// other.

#include "res/stringentry.h"

#include <QtGlobal>

#include <span>

// The progress window.
inline constexpr quint32 IDS_DOWNLOAD_CAPTION = 20480;
inline constexpr quint32 IDS_DOWNLOAD_FILE = 20481;
inline constexpr quint32 IDS_DOWNLOAD_RECEIVED = 20482;
inline constexpr quint32 IDS_DOWNLOAD_RECEIVED_OF = 20483;
inline constexpr quint32 IDS_DOWNLOAD_CANCEL = 20484;
inline constexpr quint32 IDS_SIZE_BYTES = 20485;
inline constexpr quint32 IDS_SIZE_KB = 20486;
inline constexpr quint32 IDS_SIZE_MB = 20487;
inline constexpr quint32 IDS_SIZE_GB = 20488;

// A failed download: the message names the file (%1) and the cause (%2).
inline constexpr quint32 IDS_DOWNLOAD_FAILED = 20496;

// Causes.
inline constexpr quint32 IDS_DOWNLOAD_ERR_UNKNOWN = 20512;
inline constexpr quint32 IDS_DOWNLOAD_ERR_FILE = 20513;
inline constexpr quint32 IDS_DOWNLOAD_ERR_ACCESS = 20514;
inline constexpr quint32 IDS_DOWNLOAD_ERR_NO_SPACE = 20515;
inline constexpr quint32 IDS_DOWNLOAD_ERR_NAME_TOO_LONG = 20516;
inline constexpr quint32 IDS_DOWNLOAD_ERR_TOO_LARGE = 20517;
inline constexpr quint32 IDS_DOWNLOAD_ERR_BLOCKED = 20518;
inline constexpr quint32 IDS_DOWNLOAD_ERR_INCOMPLETE = 20519;
inline constexpr quint32 IDS_DOWNLOAD_ERR_NETWORK = 20520;
inline constexpr quint32 IDS_DOWNLOAD_ERR_TIMEOUT = 20521;
inline constexpr quint32 IDS_DOWNLOAD_ERR_DISCONNECTED = 20522;
inline constexpr quint32 IDS_DOWNLOAD_ERR_UNREACHABLE = 20523;
inline constexpr quint32 IDS_DOWNLOAD_ERR_SERVER = 20524;
inline constexpr quint32 IDS_DOWNLOAD_ERR_NOT_FOUND = 20525;
inline constexpr quint32 IDS_DOWNLOAD_ERR_REFUSED = 20526;
inline constexpr quint32 IDS_DOWNLOAD_ERR_CERTIFICATE = 20527;
inline constexpr quint32 IDS_DOWNLOAD_ERR_NO_FOLDER = 20528;
inline constexpr quint32 IDS_DOWNLOAD_ERR_EXISTS = 20529;

// A second start that cannot reach the running instance to hand it its request.
inline constexpr quint32 IDS_ALREADY_RUNNING = 20544;

// Another program for an address of a page's: the question's caption and text name the program (%1); the
// text shows the address (%2).
inline constexpr quint32 IDS_EXTERNAL_CAPTION = 20736;
inline constexpr quint32 IDS_EXTERNAL_QUESTION = 20737;

// The caption of a window that a page opened: the page's title (%1) and the mark that it is a page's window.
inline constexpr quint32 IDS_POPUP_CAPTION = 20752;
inline constexpr quint32 IDS_POPUP_CAPTION_UNTITLED = 20753;

// The notice over a page whose renderer died: loaded again, or left as it is after dying once more.
inline constexpr quint32 IDS_PAGE_DIED_RELOADING = 20768;
inline constexpr quint32 IDS_PAGE_DIED = 20769;

// A system settings file that the program cannot start with: the file (%1) and what is wrong with it (%2), or
// the section (%2), the key (%3) and what is wrong with its value (%4).
inline constexpr quint32 IDS_SYSSET_FILE_PROBLEM = 20784;
inline constexpr quint32 IDS_SYSSET_KEY_PROBLEM = 20785;
// What is wrong with the file.
inline constexpr quint32 IDS_SYSSET_NO_PERMISSION = 20800;
inline constexpr quint32 IDS_SYSSET_FOLDER = 20801;
inline constexpr quint32 IDS_SYSSET_UNREADABLE = 20802;
inline constexpr quint32 IDS_SYSSET_NOT_UTF8 = 20803;
inline constexpr quint32 IDS_SYSSET_NOT_SETTINGS = 20804;
inline constexpr quint32 IDS_SYSSET_TOO_LARGE = 20805;
// What is wrong with a key: unknown, or its value (%1), and for a number, its range (%2 to %3).
inline constexpr quint32 IDS_SYSSET_UNKNOWN_KEY = 20816;
inline constexpr quint32 IDS_SYSSET_NOT_TEXT = 20817;
inline constexpr quint32 IDS_SYSSET_NOT_IPV4 = 20818;
inline constexpr quint32 IDS_SYSSET_NOT_BOOLEAN = 20819;
inline constexpr quint32 IDS_SYSSET_NOT_ORIGIN = 20820;
inline constexpr quint32 IDS_SYSSET_NOT_SCHEME = 20821;
inline constexpr quint32 IDS_SYSSET_NOT_PROXY_MODE = 20822;
inline constexpr quint32 IDS_SYSSET_NOT_HOST_PORT = 20823;
inline constexpr quint32 IDS_SYSSET_PROXY_SERVER_MISSING = 20824;
inline constexpr quint32 IDS_SYSSET_PROXY_SERVER_UNUSED = 20825;
inline constexpr quint32 IDS_SYSSET_NOT_CATEGORY = 20826;
inline constexpr quint32 IDS_SYSSET_NOT_IN_RANGE = 20827;

// The file dialogs' type of a file whose type has no description in the program's language: the file's
// extension in capitals (%1), or none.
inline constexpr quint32 IDS_FILE_TYPE_EXTENSION = 20832;
inline constexpr quint32 IDS_FILE_TYPE_PLAIN = 20833;

// The whole table, sorted by number.
std::span<const StringEntry> OwnStringTable();
