#pragma once

#include "engine/clegacypageswitches.h"

#include <QSet>
#include <QString>
#include <QWebEngineScript>

// The legacy-page layer: the old Windows engine's own APIs, supplied in script to the pages of the home
// server's origin and every frame inside them, so that pages written for that engine run unchanged. Its
// scripts are resources (engine/legacy/), one per group; the layer puts the prelude and the groups that are
// switched on into one script that runs first in every document, and keeps to itself everything but the APIs
// it supplies. The script reports the first use of each API on a page through the console under a secret of
// its own; the layer logs it once per API and page address on tarvel.compat, the inventory of what the
// application still needs of the old engine.
class CLegacyPageLayer
{
public:
    CLegacyPageLayer();

    // The layer for pages of strHomeOrigin ("http://host:port"), with these switches; a script without a
    // name (which nothing runs) when the layer or all of its groups are off. A dialog's page also gets what
    // the shell tells it about its call (dialogContext, a JSON object; empty for any other page).
    QWebEngineScript Script(const QString& strHomeOrigin, const CLegacyPageSwitches& switches,
        const QByteArray& dialogContext = QByteArray()) const;

    // The secret under which the layer's script reports to this page's host and names the page to the shell.
    const QString& Token() const { return m_strToken; }

    // Takes a console message that is one of the layer's reports, logs what it tells and answers true; any
    // other message is left alone.
    bool TakeReport(const QString& strSourceID, const QString& strMessage);

    static QString ScriptName();

private:
    QString m_strToken;
    QSet<QString> m_logged;
};
