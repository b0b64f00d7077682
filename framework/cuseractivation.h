#pragma once

#include <QElapsedTimer>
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
    // How long ago the last press was; -1 when there was none since watching started.
    static qint64 MsecsSinceLast();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit CUserActivation(QObject* pParent);
    static CUserActivation* Instance();

    quint64 m_nCount = 0;
    QElapsedTimer m_sinceLast;
};
