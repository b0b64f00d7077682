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

#include <functional>

namespace TarvelTest {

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
