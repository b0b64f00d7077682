// The site's command target on its own, with the engine's event objects: which group and command it answers,
// what it answers and with which status, what it writes and what it leaves alone; and the view's factory.

#include "browser/cmycontrolsite.h"
#include "browser/ctarvelview.h"
#include "engine/cbrowserprofile.h"
#include "engine/cscripterrorevent.h"

#include <QtTest>

namespace {

// Some other command group of the engine's.
const QUuid kCGID_MSHTML {0xde4ba900, 0x59ca, 0x11cf, 0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};

const QVariantMap kAllDetails = {{QStringLiteral("errLine"), 12}, {QStringLiteral("errCharacter"), 3},
    {QStringLiteral("errCode"), 0}, {QStringLiteral("errMsg"), QStringLiteral("Uncaught Error: x")},
    {QStringLiteral("errUrl"), QStringLiteral("http://example.invalid/a.js")}};

QVariantMap Without(QStringList names)
{
    QVariantMap details = kAllDetails;
    for (const QString& strName : names)
        details.remove(strName);
    return details;
}

class CFactoryView : public CTarvelView
{
public:
    using CTarvelView::CreateControlSite;
};

} // namespace

class tst_MyControlSite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void refusesOtherGroupsAndCommands_data();
    void refusesOtherGroupsAndCommands();
    void queryStatusSupportsNothing();
    void scriptErrorAnswersFalse_data();
    void scriptErrorAnswersFalse();
    void factoryAlwaysMakesTheProgramsSite();

private:
    IOleCommandTarget* Target() { return m_pSite->GetCommandTarget(); }

    std::unique_ptr<CMyControlSite> m_pSite;
};

void tst_MyControlSite::initTestCase()
{
    m_pSite = std::make_unique<CMyControlSite>(CBrowserProfile::Get(), nullptr);
    QVERIFY(Target());
}

void tst_MyControlSite::cleanupTestCase()
{
    m_pSite.reset();
}

void tst_MyControlSite::refusesOtherGroupsAndCommands_data()
{
    QTest::addColumn<QUuid>("group");
    QTest::addColumn<bool>("nullGroup");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<HRESULT>("result");

    QTest::addRow("no group") << QUuid() << true << OLECMDID_SHOWSCRIPTERROR << OLECMDERR_E_UNKNOWNGROUP;
    QTest::addRow("null group") << QUuid() << false << OLECMDID_SHOWSCRIPTERROR << OLECMDERR_E_UNKNOWNGROUP;
    QTest::addRow("another group") << kCGID_MSHTML << false << OLECMDID_SHOWSCRIPTERROR
                                   << OLECMDERR_E_UNKNOWNGROUP;
    QTest::addRow("command 0") << CGID_DocHostCommandHandler << false << 0u << OLECMDERR_E_NOTSUPPORTED;
    QTest::addRow("command 39") << CGID_DocHostCommandHandler << false << 39u << OLECMDERR_E_NOTSUPPORTED;
    QTest::addRow("command 41") << CGID_DocHostCommandHandler << false << 41u << OLECMDERR_E_NOTSUPPORTED;
    QTest::addRow("largest command") << CGID_DocHostCommandHandler << false << 0xffffffffu
                                     << OLECMDERR_E_NOTSUPPORTED;
}

void tst_MyControlSite::refusesOtherGroupsAndCommands()
{
    QFETCH(QUuid, group);
    QFETCH(bool, nullGroup);
    QFETCH(quint32, command);
    QFETCH(HRESULT, result);

    const CScriptErrorEvent event(kAllDetails);
    const QVariant varIn = QVariant::fromValue(&event);
    QVariant varOut(QStringLiteral("untouched"));
    QCOMPARE(Target()->Exec(nullGroup ? nullptr : &group, command, 0, &varIn, &varOut), result);
    QCOMPARE(varOut, QVariant(QStringLiteral("untouched")));
}

void tst_MyControlSite::queryStatusSupportsNothing()
{
    OLECMD commands[] = {{OLECMDID_SHOWSCRIPTERROR, 7}, {41, 9}};
    QString strText = QStringLiteral("kept");
    for (const QUuid* pGroup :
        {static_cast<const QUuid*>(nullptr), &CGID_DocHostCommandHandler, &kCGID_MSHTML}) {
        QCOMPARE(Target()->QueryStatus(pGroup, 2, commands, &strText), OLECMDERR_E_NOTSUPPORTED);
        QCOMPARE(commands[0].cmdf, 7u);
        QCOMPARE(commands[1].cmdf, 9u);
        QCOMPARE(strText, QStringLiteral("kept"));
    }
}

void tst_MyControlSite::scriptErrorAnswersFalse_data()
{
    QTest::addColumn<QVariantMap>("details");
    QTest::addColumn<bool>("withEvent");
    QTest::addColumn<HRESULT>("result");

    QTest::addRow("all five read") << kAllDetails << true << S_OK;
    QTest::addRow("an earlier read fails, the last succeeds")
        << Without({QStringLiteral("errLine"), QStringLiteral("errMsg")}) << true << S_OK;
    QTest::addRow("the last read fails")
        << Without({QStringLiteral("errUrl")}) << true << DISP_E_MEMBERNOTFOUND;
    QTest::addRow("every read fails") << QVariantMap() << true << DISP_E_MEMBERNOTFOUND;
    QTest::addRow("no event to read from") << QVariantMap() << false << E_NOINTERFACE;
}

void tst_MyControlSite::scriptErrorAnswersFalse()
{
    QFETCH(QVariantMap, details);
    QFETCH(bool, withEvent);
    QFETCH(HRESULT, result);

    const CScriptErrorEvent event(details);
    const QVariant varIn = withEvent ? QVariant::fromValue(&event) : QVariant(QStringLiteral("not an event"));
    // The execution option is never looked at.
    for (quint32 nOption : {0u, 1u, 2u, 3u}) {
        QVariant varOut(QStringLiteral("overwritten"));
        QCOMPARE(
            Target()->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, nOption, &varIn, &varOut),
            result);
        QCOMPARE(varOut.metaType(), QMetaType::fromType<bool>());
        QCOMPARE(varOut.toBool(), false);
    }
    // With nowhere to write the answer the status is the same.
    QCOMPARE(
        Target()->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &varIn, nullptr), result);
    QCOMPARE(Target()->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr),
        E_NOINTERFACE);
}

void tst_MyControlSite::factoryAlwaysMakesTheProgramsSite()
{
    CFactoryView view;
    QVERIFY(!view.CreateControlSite(nullptr));
    COleControlSite* pSite = nullptr;
    QVERIFY(view.CreateControlSite(&pSite));
    std::unique_ptr<COleControlSite> pOwned(pSite);
    QVERIFY(qobject_cast<CMyControlSite*>(pSite));
    QVERIFY(pSite->GetCommandTarget());
}

QTEST_MAIN(tst_MyControlSite)
#include "tst_mycontrolsite.moc"
