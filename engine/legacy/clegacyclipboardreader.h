#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

// The shell's answer to a page of the home server that reads the clipboard through the old engine's
// window.clipboardData.getData: a script cannot wait for the engine's asynchronous clipboard, so it asks the
// shell over an address scheme of the shell's own, with a request the engine answers before the script goes
// on. The text goes only to the home server's pages, and only while the user has just pressed a key or a
// mouse button in the program: a page asking at any other time, or a page of another origin, is refused.
class CLegacyClipboardReader : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // The scheme; it must be known to the engine before the application object exists.
    static QByteArray Scheme();
    static void RegisterScheme();

    explicit CLegacyClipboardReader(QObject* pParent = nullptr);

    // The origin ("http://host:port") whose pages may read; none until it is given.
    void SetHomeOrigin(const QString& strOrigin) { m_strHomeOrigin = strOrigin; }

    void requestStarted(QWebEngineUrlRequestJob* pJob) override;

    // How long after the user's own press a page may still read, as long as the engine lets a page act for
    // the user after one (its transient activation).
    static constexpr qint64 kActivationMs = 5000;

private:
    QString m_strHomeOrigin;
};
