#pragma once

#include <QIcon>

// The icon group with this number, with all its images; a null icon when the program has none.
QIcon AfxLoadIcon(quint32 nID);
