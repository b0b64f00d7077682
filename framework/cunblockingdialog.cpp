/*
 * Runs a dialog in its own event loop while two connections tie it to its owner: one rejects it
 * when the owner is destroyed, the other raises it when the owner's window gains the focus.
 */
#include "framework/cunblockingdialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

int CUnblockingDialog::Exec(QDialog* pDialog, QWidget* pOwner)
{
    // With no parent, QDialog::exec() makes a window-modal dialog modal to no window.
    pDialog->setWindowModality(Qt::WindowModal);
    if (pOwner) {
        QObject::connect(pOwner, &QObject::destroyed, pDialog, &QDialog::reject);
        const QPointer<QWidget> pGuardedOwner(pOwner);
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, pDialog,
            [pDialog, pGuardedOwner](QWindow* pFocus) {
                if (pFocus && pGuardedOwner && pFocus == pGuardedOwner->window()->windowHandle())
                    pDialog->raise();
            });
    }
    // The loop may delete the dialog, so its result counts only if it still exists.
    QPointer<QDialog> pAlive(pDialog);
    const int nResult = pDialog->exec();
    return pAlive ? nResult : int(QDialog::Rejected);
}
