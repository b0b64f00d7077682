#include "framework/cunhurriedmessagebox.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>

CUnhurriedMessageBox::CUnhurriedMessageBox(
    Icon icon, const QString& strTitle, const QString& strText, StandardButtons buttons, QWidget* pParent)
    : QMessageBox(icon, strTitle, strText, buttons, pParent)
{ }

void CUnhurriedMessageBox::showEvent(QShowEvent* pEvent)
{
    QMessageBox::showEvent(pEvent);
    // Counted from when it shows: a box that a busy machine puts up late still waits its moment.
    EnableButtons(false);
    QTimer::singleShot(kWaitMs, this, [this] { EnableButtons(true); });
}

// QMessageBox (Qt 6.4 and 6.8) clicks the button whose mnemonic letter is typed without Alt; here that key
// goes nowhere. Escape still answers with the escape button, Enter with the default one once enabled.
void CUnhurriedMessageBox::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bPlain = !(pEvent->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (bPlain && !pEvent->text().isEmpty() && pEvent->text().at(0).isPrint()) {
        pEvent->accept();
        return;
    }
    QMessageBox::keyPressEvent(pEvent);
}

void CUnhurriedMessageBox::EnableButtons(bool bEnable)
{
    for (QAbstractButton* pButton : buttons()) {
        if (pButton != escapeButton())
            pButton->setEnabled(bEnable);
    }
}
