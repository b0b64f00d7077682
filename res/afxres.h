/*
 * Fixes the numbers by which menus, accelerators, dialogs and string lookups refer to the same
 * thing without knowing each other. The values matter as well as the names: commands used as
 * accelerators are stored in 16 bits, and the recent-file commands are turned into list positions
 * by subtraction. No two constants here share a number, and there are gaps between them, so a
 * neighbour's number cannot be had by adding one.
 */
#pragma once

// The framework's standard identifiers: commands, strings and windows that every program built on it shares.

#include <QtGlobal>

// Commands.
inline constexpr quint32 ID_FILE_NEW = 57600;
inline constexpr quint32 ID_FILE_OPEN = 57601;
inline constexpr quint32 ID_FILE_CLOSE = 57602;
inline constexpr quint32 ID_FILE_SAVE = 57603;
inline constexpr quint32 ID_FILE_SAVE_AS = 57604;
inline constexpr quint32 ID_FILE_PRINT = 57607;
inline constexpr quint32 ID_FILE_PRINT_DIRECT = 57608;
inline constexpr quint32 ID_FILE_MRU_FILE1 = 57616;
// Last of 16 consecutive commands. An entry's position is its command less ID_FILE_MRU_FILE1, so
// 57618 is position 2; no other command may take a number in between.
inline constexpr quint32 ID_FILE_MRU_LAST = 57631;
inline constexpr quint32 ID_EDIT_COPY = 57634;
inline constexpr quint32 ID_EDIT_CUT = 57635;
inline constexpr quint32 ID_EDIT_PASTE = 57637;
inline constexpr quint32 ID_EDIT_UNDO = 57643;
inline constexpr quint32 ID_APP_ABOUT = 57664;
inline constexpr quint32 ID_APP_EXIT = 57665;
// The main frame's accelerator table binds F6 to this command and Shift+F6 to the next.
inline constexpr quint32 ID_NEXT_PANE = 57680;
inline constexpr quint32 ID_PREV_PANE = 57681;

// Dialog buttons.
inline constexpr int IDOK = 1;
// Signed, like the control numbers in the dialog templates, where -1 marks the static texts.
inline constexpr int IDCANCEL = 2;

// Windows.
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

// Strings.
inline constexpr quint32 AFX_IDS_APP_TITLE = 57344;
inline constexpr quint32 AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr quint32 AFX_IDS_OPENFILE = 61440;
inline constexpr quint32 AFX_IDS_SAVEFILE = 61441;
inline constexpr quint32 AFX_IDS_ALLFILTER = 61442;
inline constexpr quint32 AFX_IDS_UNTITLED = 61443;
inline constexpr quint32 AFX_IDS_UNNAMED_FILE = 61446;
inline constexpr quint32 AFX_IDS_NOT_SUPPORTED_EXCEPTION = 61473;
inline constexpr quint32 AFX_IDS_RESOURCE_EXCEPTION = 61474;
inline constexpr quint32 AFX_IDS_MEMORY_EXCEPTION = 61475;
inline constexpr quint32 AFX_IDS_INVALID_ARG_EXCEPTION = 61477;
inline constexpr quint32 AFX_IDP_INVALID_FILENAME = 61696;
inline constexpr quint32 AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr quint32 AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr quint32 AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
inline constexpr quint32 AFX_IDP_INTERNAL_FAILURE = 61704;
inline constexpr quint32 AFX_IDP_COMMAND_FAILURE = 61705;
inline constexpr quint32 AFX_IDP_UNREG_DONE = 61707;
// The file-error messages, one for each cause of CFileException, in the order of the causes.
inline constexpr quint32 AFX_IDP_FILE_GENERIC = 61857;
// These run without a gap from 61857 to 61870, so the position of a cause is its distance from
// AFX_IDP_FILE_GENERIC: AFX_IDP_FILE_DISKFULL is 12. Inserting or reordering one breaks the match
// with the causes.
inline constexpr quint32 AFX_IDP_FILE_NOT_FOUND = 61858;
inline constexpr quint32 AFX_IDP_FILE_BAD_PATH = 61859;
inline constexpr quint32 AFX_IDP_FILE_TOO_MANY_OPEN = 61860;
inline constexpr quint32 AFX_IDP_FILE_ACCESS_DENIED = 61861;
inline constexpr quint32 AFX_IDP_FILE_INVALID_FILE = 61862;
inline constexpr quint32 AFX_IDP_FILE_REMOVE_CURRENT = 61863;
inline constexpr quint32 AFX_IDP_FILE_DIR_FULL = 61864;
inline constexpr quint32 AFX_IDP_FILE_BAD_SEEK = 61865;
inline constexpr quint32 AFX_IDP_FILE_HARD_IO = 61866;
inline constexpr quint32 AFX_IDP_FILE_SHARING = 61867;
inline constexpr quint32 AFX_IDP_FILE_LOCKING = 61868;
inline constexpr quint32 AFX_IDP_FILE_DISKFULL = 61869;
inline constexpr quint32 AFX_IDP_FILE_EOF = 61870;
