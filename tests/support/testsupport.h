#pragma once

// Helpers for tests that need neither the engine nor the application: files and folders, modal windows.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace TarvelTest {

// How long a test waits for the engine by default: it starts processes and loads pages, which takes seconds
// on a busy machine, far more than QTest::qWaitFor's own default.
constexpr int kWaitMs = 15000;

// Waits until the predicate holds, with the event loop running all the while. For tests that run the engine
// in their own process: QTest::qWaitFor (checked on Qt 6.4.2) sleeps the thread for 10 ms between passes of
// the event loop, and the engine's browser side, which runs its tasks on this very thread, then handles a
// page's reports too late (pages whose script errors were reported late went on running). Tests that drive
// the built program from outside use QTest::qWaitFor.
template<typename Predicate> bool WaitUntil(Predicate predicate, int nTimeoutMs = kWaitMs)
{
    QDeadlineTimer deadline(nTimeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The whole content of a file, or nothing when it cannot be read.
inline QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything in a folder, hidden entries included, by name.
inline QStringList FolderEntries(const QString& strFolder)
{
    return QDir(strFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Calls fn on the next modal window that appears (a message box, a dialog) from inside its own loop.
class CModalWatcher : public QObject
{
public:
    explicit CModalWatcher(std::function<void(QWidget*)> fn)
        : m_fn(std::move(fn))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || !pModal->isVisible() || !m_fn)
                return;
            auto fn = std::move(m_fn);
            m_fn = nullptr;
            m_bSeen = true;
            fn(pModal);
        });
        m_timer.start(20);
    }
    bool Seen() const { return m_bSeen; }

private:
    QTimer m_timer;
    std::function<void(QWidget*)> m_fn;
    bool m_bSeen = false;
};

} // namespace TarvelTest
