#pragma once

#include <QList>
#include <QString>

// The string table: every text that the program shows, by its number. An unknown number gives a null string.
QString AfxLoadString(quint32 nID);

// The numbers of all strings in the table, in ascending order.
QList<quint32> AfxEnumStringIds();
