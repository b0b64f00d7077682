#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes a window wait for one of its own windows, as a modal window does, without the toolkit's modality:
// the toolkit's also holds back the close box of every window above in the chain of owners, and the main
// window's close box must always end the run. While the blocker lives, the keys, clicks and wheel of the
// window (and of everything in it) are dropped, and the window in front is brought back up when the user
// reaches for the one behind. Its close box waits too, unless bCloseBoxWorks.
class CWindowInputBlocker : public QObject
{
public:
    // The blocker goes with pInFront.
    CWindowInputBlocker(QWidget* pBlocked, QWidget* pInFront, bool bCloseBoxWorks);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPointer<QWidget> m_pBlocked;
    QWidget* m_pInFront;
    bool m_bCloseBoxWorks;
};
