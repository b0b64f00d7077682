#pragma once

class QDialog;
class QWidget;

// Runs a dialog that a page brought up (a download's save question, the page's own print) without holding
// the user in it: modal to no window, so the owner keeps its close box and its keys (New), yet brought back
// in front whenever the owner is activated, so that a click on the page does not sink it out of sight. It is
// closed when the owner goes. Modal to the owner (its child), it would block the owner's close box.
class CUnblockingDialog
{
public:
    // Returns the dialog's result once it is closed; QDialog::Rejected when the owner went meanwhile. The
    // dialog belongs to the caller and may be gone on return when something else deleted it.
    static int Exec(QDialog* pDialog, QWidget* pOwner);
};
