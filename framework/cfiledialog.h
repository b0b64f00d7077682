#pragma once

#include "framework/cfileiconprovider.h"

#include <QFileDialog>
#include <QString>

// The system's dialog for choosing a file to open or a name to save under, modal to its owner (the whole
// application when there is none). Open wants a file that exists; Save asks before it replaces one and adds
// no extension of its own.
class CFileDialog
{
public:
    CFileDialog(bool bOpenFileDialog, const QString& strFileName, QWidget* pParentWnd);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    void SetTitle(const QString& strTitle);
    // The one filter the dialog offers: strText as the user reads it, strPattern what it lets through.
    void SetFilter(const QString& strText, const QString& strPattern);

    // IDOK or IDCANCEL.
    int DoModal();
    // The chosen file's full path.
    QString GetPathName() const;

    // Whether the desktop's own file chooser is to be asked rather than the toolkit's dialog.
    static bool UseDesktopChooser();

private:
    // Outlives the dialog, which only borrows it.
    CFileIconProvider m_iconProvider;
    QFileDialog m_dialog;
};
