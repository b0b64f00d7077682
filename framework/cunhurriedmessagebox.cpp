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
    for (QAbstractButton* pButton : buttons()) {
        pButton->removeEventFilter(this);
        pButton->installEventFilter(this);
    }
    // Counted from when it shows: a box that a busy machine puts up late still waits its moment.
    m_bWaiting = true;
    EnableButtons(false);
    QTimer::singleShot(kWaitMs, this, [this] {
        m_bWaiting = false;
        EnableButtons(true);
    });
}

// Escape always answers with the escape button. QMessageBox (Qt 6.4 and 6.8) clicks the button whose mnemonic
// letter is typed without Alt, and a focused button takes the space bar (the escape button stays enabled, and
// has the focus when it is the default one): such keys, typed on by a user who has not read the question yet,
// go nowhere.
bool CUnhurriedMessageBox::Swallows(const QKeyEvent* pEvent) const
{
    if (pEvent->key() == Qt::Key_Escape)
        return false;
    if (m_bWaiting)
        return true;
    const bool bPlain = !(pEvent->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    return bPlain && !pEvent->text().isEmpty() && pEvent->text().at(0).isPrint();
}

void CUnhurriedMessageBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (Swallows(pEvent)) {
        pEvent->accept();
        return;
    }
    QMessageBox::keyPressEvent(pEvent);
}

bool CUnhurriedMessageBox::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease) {
        if (Swallows(static_cast<QKeyEvent*>(pEvent)))
            return true;
    }
    return QMessageBox::eventFilter(pWatched, pEvent);
}

void CUnhurriedMessageBox::EnableButtons(bool bEnable)
{
    for (QAbstractButton* pButton : buttons()) {
        if (pButton != escapeButton())
            pButton->setEnabled(bEnable);
    }
}
