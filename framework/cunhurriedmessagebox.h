#pragma once

#include <QMessageBox>

// A question whose answer starts something the user cannot take back (another program): keys typed before it
// could be read must not answer it. Its buttons work only a moment after it has come up, as browsers do with
// such questions, and no plain key answers it: a letter reaches a button only with Alt, as its underlined
// mnemonic shows. Escape (its escape button) works at once, and so does the close box.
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

private:
    void EnableButtons(bool bEnable);
};
