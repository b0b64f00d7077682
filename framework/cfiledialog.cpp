#include "framework/cfiledialog.h"

#include "framework/cmodalkindlock.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QMessageBox>

void CPathMustExistDialog::accept()
{
    // QFileDialog::accept (Qt 6.4.2) in AnyFile mode takes a name whose folder is missing and closes.
    const QString strName = selectedFiles().value(0);
    const QFileInfo file(strName);
    if (acceptMode() == AcceptSave && !strName.isEmpty() && !file.isDir() && !file.dir().exists()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
            AfxLoadString(AFX_IDP_FILE_BAD_PATH).arg(file.absoluteFilePath()), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
        return;
    }
    QFileDialog::accept();
}

CFileDialog::CFileDialog(bool bOpenFileDialog, const QString& strFileName, QWidget* pParentWnd)
    : m_dialog(pParentWnd)
{
    m_dialog.setWindowModality(pParentWnd ? Qt::WindowModal : Qt::ApplicationModal);
    if (!UseDesktopChooser()) {
        m_dialog.setOption(QFileDialog::DontUseNativeDialog);
        m_dialog.setIconProvider(&m_iconProvider);
    }
    if (bOpenFileDialog) {
        m_dialog.setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        m_dialog.setAcceptMode(QFileDialog::AcceptSave);
        m_dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!strFileName.isEmpty())
        m_dialog.selectFile(strFileName);
}

void CFileDialog::SetTitle(const QString& strTitle)
{
    m_dialog.setWindowTitle(strTitle);
}

void CFileDialog::SetFilter(const QString& strText, const QString& strPattern)
{
    // The pattern goes in the trailing parentheses, where the dialog reads it, and stays out of sight: the
    // text may carry a pattern of its own for show.
    m_dialog.setOption(QFileDialog::HideNameFilterDetails);
    m_dialog.setNameFilter(strText + QStringLiteral(" (") + strPattern + QLatin1Char(')'));
}

int CFileDialog::DoModal()
{
    const CModalKindLock lock(m_dialog.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save file")
                                                                               : QStringLiteral("open file"));
    if (!lock.IsHeld())
        return IDCANCEL;
    return m_dialog.exec() == QDialog::Accepted && !GetPathName().isEmpty() ? IDOK : IDCANCEL;
}

QString CFileDialog::GetPathName() const
{
    return m_dialog.selectedFiles().value(0);
}

bool CFileDialog::UseDesktopChooser()
{
    // The desktop's chooser is reached through its portal, which a desktop session runs. Without one (a bare
    // X server, a session of its own) a platform theme could still offer a chooser of some other toolkit that
    // is not the desktop's; the toolkit's own dialog is the standard one then.
    const QDBusConnectionInterface* pBus = QDBusConnection::sessionBus().interface();
    return pBus && pBus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value();
}
