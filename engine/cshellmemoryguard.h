#pragma once

#include <QHash>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class QWebEnginePage;

// Keeps the program's own process within the machine's memory limit (CShellMemoryLimit) whatever a page
// does. Qt WebEngine keeps part of a page's work in this process: a page that changes its title tens of
// thousands of times a second, or writes a large blob again and again, makes the engine queue and keep
// data here faster than it lets go of it, without end. When the process's resident memory passes the limit,
// the free memory that the allocator holds is given back first; when it is still above, the renderers of
// the watched pages are ended, as if they had died, and their views recover as from any dead page. Until the
// memory has come back below the limit, the pages' new renderers are left alone and only the allocator's
// free memory is given back.
//
// The memory is looked at from a thread of its own: a flood from a page holds the main thread for seconds at
// a time, so that nothing there would run in time. The looks are far apart while the memory is far below the
// limit (at most every kLongestWaitMs) and closer as it nears it: an idle program wakes for it once in ten
// seconds, a read of one small file.
class CShellMemoryGuard : public QThread
{
    Q_OBJECT

public:
    // Watches the page's renderer from now on, with the run's limit; the first call starts the guard.
    static void Watch(QWebEnginePage* pPage);
    // Ends the guard's thread; the program calls it as it ends.
    static void Shutdown();

    // The process's resident memory, in bytes; 0 when it cannot be read.
    static qint64 ResidentBytes();

    static constexpr int kShortestWaitMs = 1000;
    static constexpr int kLongestWaitMs = 10000;

protected:
    void run() override;

private:
    explicit CShellMemoryGuard(qint64 nLimitBytes);
    ~CShellMemoryGuard() override;

    static CShellMemoryGuard*& Instance();
    void SetRenderer(const QWebEnginePage* pPage, qint64 nPid);
    void Forget(const QWebEnginePage* pPage);
    // How long to wait before the next look, for this much memory now.
    int WaitMs(qint64 nResident) const;
    // Ends the renderers of the watched pages; false when there was none to end.
    bool EndRenderers(qint64 nResident);

    const qint64 m_nLimitBytes;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_bStopping = false;
    QHash<const QWebEnginePage*, qint64> m_renderers;
};
