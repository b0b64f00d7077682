#pragma once

#include <QObject>

// The user's own presses (keys, mouse buttons, touches) in the program's windows other than its dialogs: what
// counts as the user acting on a page, as browsers count it before they let a page start a download or print
// by itself. Whoever needs to know whether the user has acted since some moment keeps Count() of that moment
// and compares; the count only grows.
class CUserActivation : public QObject
{
    Q_OBJECT

public:
    // Watching starts at the first call.
    static quint64 Count();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit CUserActivation(QObject* pParent);

    quint64 m_nCount = 0;
};
