#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEnginePage;

// Loads addresses in a page for the shell, and keeps such a load from waiting forever on a renderer that no
// longer answers (a script caught in an endless loop): the engine hands a new document of the same site to
// the same renderer, which never takes it. While the load is young the renderer is asked to answer; when it
// has left two questions in a row unanswered, its process is ended and the load is made again, in a new one.
// A renderer that dies by no doing of the watchdog's (killed, out of memory, crashed) leaves a grey pane: the
// load is made again once by itself; when the page dies again before the shell asks for another load, it is
// left dead rather than reloaded in a loop.
class CRendererWatchdog : public QObject
{
    Q_OBJECT

public:
    explicit CRendererWatchdog(QWebEnginePage* pPage);

    void Load(const QUrl& url);

Q_SIGNALS:
    // The page's renderer died by no doing of the watchdog's; bReloading tells whether the load is made
    // again.
    void PageDied(bool bReloading);

private:
    void Ask();
    void OnNoAnswer();
    void OnAnswer(quint64 nQuestion);
    void OnRenderProcessTerminated();

    QWebEnginePage* m_pPage;
    QUrl m_url;
    QTimer m_answerTimer;
    // Questions count up; an answer to any of the current load's questions shows the renderer alive.
    quint64 m_nQuestion = 0;
    quint64 m_nFirstQuestion = 0;
    int m_nUnanswered = 0;
    bool m_bEndingRenderer = false;
    bool m_bReloadedAfterDeath = false;
};
