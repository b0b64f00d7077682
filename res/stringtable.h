#pragma once

#include <QString>

// The string table: every text that the program shows, by its number. An unknown number gives a null string.
QString AfxLoadString(quint32 nID);
