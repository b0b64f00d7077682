#pragma once

#include <QMessageBox>

class QKeyEvent;

// A question whose answer starts something the user cannot take back (another program): keys typed before it
// could be read must not answer it. For a moment after it has come up it takes no key but Escape and its
// buttons do not work, as browsers do with such questions; and no plain key that types a character answers
// it, neither a letter (a letter reaches a button only with Alt, as its underlined mnemonic shows) nor the
// space bar on the button that has the focus. Escape (its escape button) works at once, and so does the close
// box; Enter and the arrow keys work after the moment.
class CUnhurriedMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    CUnhurriedMessageBox(Icon icon, const QString& strTitle, const QString& strText, StandardButtons buttons,
        QWidget* pParent = nullptr);

    // How long the buttons wait after the box has come up.
    static constexpr int kWaitMs = 1000;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // The buttons' own keys (the space bar, Enter on the focused one) pass here first.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void EnableButtons(bool bEnable);
    bool Swallows(const QKeyEvent* pEvent) const;

    bool m_bWaiting = false;
};
