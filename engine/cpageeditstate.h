#pragma once

class QWebEnginePage;

// Which of cut, copy and paste the page can carry out at this moment, judged as the engine judges a command
// from the keyboard: copy needs a selection outside a password field, cut such a selection in text the user
// may edit, paste a caret or selection in such text.
//
// The engine's own flags for these actions are not fit to guard them: they live in this process and follow
// the page's earlier notifications, copy and cut are on for any selection, even one that cannot be cut, and
// paste is on whenever a frame has the focus. So the page is asked afresh every time, by a script in a world
// of its own that the page's scripts can neither see nor change.
class CPageEditState
{
public:
    // Asks the page and waits for its answer, keeping the user's input for afterwards. No page, no answer in
    // time (a page busy with a long script) or a page gone meanwhile: nothing is possible.
    static CPageEditState Query(QWebEnginePage* pPage);

    bool CanCut() const { return m_bCanCut; }
    bool CanCopy() const { return m_bCanCopy; }
    bool CanPaste() const { return m_bCanPaste; }

private:
    static CPageEditState FromAnswer(int nAnswer);
    static CPageEditState FromEngineActions(QWebEnginePage* pPage);

    bool m_bCanCut = false;
    bool m_bCanCopy = false;
    bool m_bCanPaste = false;
};
