#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEnginePage;

// When the address that the shell loaded failed because its server could not be reached (refused,
// unreachable, timed out, its name unknown), loads it again by itself, waiting 1, 2, 4 ... seconds between
// tries and at most a minute, until it loads. A load that the shell asks for meanwhile (New) goes at once and
// starts the waits over; any other failure (an error page of the server's, a response broken off) is left as
// it is.
class CUnreachableRetry : public QObject
{
    Q_OBJECT

public:
    explicit CUnreachableRetry(QWebEnginePage* pPage);

    // The shell loads this address now.
    void Watch(const QUrl& url);

    static constexpr int FirstWaitMs = 1000;
    static constexpr int LongestWaitMs = 60000;

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void Retry();

    QWebEnginePage* m_pPage;
    QUrl m_url;
    QTimer m_timer;
    int m_nWaitMs = FirstWaitMs;
};
