#pragma once

#include "framework/cfileiconprovider.h"

#include <QFileDialog>
#include <QString>

// The toolkit's file dialog that refuses, in the dialog itself, a name in a folder that does not exist: the
// user hears so over the dialog and picks again, instead of hearing only after it closed that the save
// failed.
class CPathMustExistDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override;
};

// The system's dialog for choosing a file to open or a name to save under, modal to its owner (the whole
// application when there is none). Open wants a file that exists; Save wants a folder that exists, asks
// before it replaces a file and adds no extension of its own.
class CFileDialog
{
public:
    CFileDialog(bool bOpenFileDialog, const QString& strFileName, QWidget* pParentWnd);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    void SetTitle(const QString& strTitle);
    // The one filter the dialog offers: strText as the user reads it, strPattern what it lets through.
    void SetFilter(const QString& strText, const QString& strPattern);

    // IDOK or IDCANCEL; IDCANCEL without a dialog while another of the same kind (open or save) is open.
    int DoModal();
    // The chosen file's full path.
    QString GetPathName() const;

    // Whether the desktop's own file chooser is to be asked rather than the toolkit's dialog.
    static bool UseDesktopChooser();

private:
    // Outlives the dialog, which only borrows it.
    CFileIconProvider m_iconProvider;
    CPathMustExistDialog m_dialog;
};
