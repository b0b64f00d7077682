#include "engine/clegacypagelayer.h"

#include "engine/enginelogging.h"

#include <QFile>
#include <QUuid>

namespace {

// A page that makes up new addresses without end (a fragment, a query per click) could otherwise grow the
// inventory without bound; past this many entries it is no longer kept.
constexpr qsizetype kMaxInventory = 4096;

QString ReadResource(const QString& strName)
{
    QFile file(QStringLiteral(":/legacy/") + strName + QStringLiteral(".js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCompat) << "The legacy-page layer has no script" << strName;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// A JavaScript string literal of strText.
QString Quoted(const QString& strText)
{
    QString strQuoted = QStringLiteral("'");
    for (const QChar ch : strText) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('\''))
            strQuoted += QLatin1Char('\\');
        if (ch.unicode() < 0x20)
            strQuoted += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            strQuoted += ch;
    }
    return strQuoted + QLatin1Char('\'');
}

} // namespace

CLegacyPageLayer::CLegacyPageLayer()
    : m_strToken(QUuid::createUuid().toString(QUuid::Id128))
{ }

QString CLegacyPageLayer::ScriptName()
{
    return QStringLiteral("tarvel-legacy-pages");
}

// The whole layer is one named function, so that it can put itself into the frames that the engine gives no
// script of their own (see prelude.js); each group is the body of a function of the layer's toolkit L.
QWebEngineScript CLegacyPageLayer::Script(
    const QString& strHomeOrigin, const CLegacyPageSwitches& switches, const QByteArray& dialogContext) const
{
    const QStringList groups = switches.ActiveGroups();
    if (groups.isEmpty())
        return QWebEngineScript();
    QString strGroups;
    for (const QString& strGroup : groups) {
        strGroups
            += QStringLiteral("[%1, function (L) {\n%2\n}],\n").arg(Quoted(strGroup), ReadResource(strGroup));
    }
    const QString strSource
        = QStringLiteral("(function tarvelLegacyPages(HOME, TOKEN, report, DIALOG) {\n'use strict';\n"
                         "const GROUPS = [\n%1];\n%2\n})(%3, %4, null, %5);\n")
              .arg(strGroups, ReadResource(QStringLiteral("prelude")), Quoted(strHomeOrigin),
                  Quoted(m_strToken),
                  dialogContext.isEmpty() ? QStringLiteral("null") : QString::fromUtf8(dialogContext));
    QWebEngineScript script;
    script.setName(ScriptName());
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(strSource);
    return script;
}

bool CLegacyPageLayer::TakeReport(const QString& strSourceID, const QString& strMessage)
{
    if (strSourceID != QStringLiteral("userscript:") + ScriptName())
        return false;
    const QString strHead = m_strToken + QLatin1Char(' ');
    if (!strMessage.startsWith(strHead))
        return false;
    const QStringView message = QStringView(strMessage).sliced(strHead.size());
    const qsizetype nKindEnd = message.indexOf(QLatin1Char(' '));
    const qsizetype nNameEnd = nKindEnd < 0 ? -1 : message.indexOf(QLatin1Char(' '), nKindEnd + 1);
    if (nNameEnd < 0)
        return true;
    const QStringView kind = message.first(nKindEnd);
    const QString strName = message.sliced(nKindEnd + 1, nNameEnd - nKindEnd - 1).toString();
    const QString strRest = message.sliced(nNameEnd + 1).toString();
    if (kind == QLatin1String("used")) {
        const QString strKey = strName + QLatin1Char(' ') + strRest;
        if (m_logged.contains(strKey) || m_logged.size() >= kMaxInventory)
            return true;
        m_logged.insert(strKey);
        qCInfo(lcCompat).noquote() << "legacy API" << strName << "first used on" << strRest;
    } else if (kind == QLatin1String("failed")) {
        qCWarning(lcCompat).noquote() << "legacy-page group" << strName << "could not start:" << strRest;
    }
    return true;
}
