#pragma once

#include "framework/cdialog.h"

// The About box: the program's name and version and the copyright line, closed by its one button.
class CAboutDlg : public CDialog
{
    Q_OBJECT

public:
    CAboutDlg();
};
