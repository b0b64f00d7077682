#include "engine/cexternallink.h"

#include "desktop/cschemehandler.h"
#include "engine/cschemepolicy.h"
#include "engine/enginelogging.h"
#include "framework/charmlesstext.h"
#include "framework/cunhurriedmessagebox.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

namespace {

// The address as the question shows it: an address of thousands of characters would push the buttons off the
// screen.
constexpr int kShownAddressLength = 300;

bool s_bAsking = false;

} // namespace

bool CExternalLink::IsExternal(const QUrl& url)
{
    static const QSet<QString> engineSchemes
        = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("data"),
            QStringLiteral("about"), QStringLiteral("blob"), QStringLiteral("javascript"),
            QStringLiteral("filesystem"), QStringLiteral("ws"), QStringLiteral("wss"), QStringLiteral("qrc"),
            QStringLiteral("chrome"), QStringLiteral("devtools"), QStringLiteral("view-source")};
    return !engineSchemes.contains(url.scheme().toLower());
}

void CExternalLink::Ask(const QUrl& url, QWidget* pOwner)
{
    if (s_bAsking)
        return;
    if (!CSchemePolicy::Current().Allows(url.scheme())) {
        qCInfo(lcEngine) << "Refused by the machine's settings: another program for" << url.scheme()
                         << "addresses";
        return;
    }
    QPointer<QWidget> pGuardedOwner(pOwner);
    // Not inside the engine's own call: the question runs a loop of its own.
    QTimer::singleShot(0, qApp, [url, pGuardedOwner] { AskNow(url, pGuardedOwner); });
}

void CExternalLink::AskNow(const QUrl& url, const QPointer<QWidget>& pOwner)
{
    if (s_bAsking)
        return;
    const CSchemeHandler handler = CSchemeHandler::ForUrl(url);
    if (!handler.IsValid()) {
        qCInfo(lcEngine) << "No program of the desktop's opens" << url.scheme() << "addresses";
        return;
    }
    const QString strProgram = CHarmlessText::Replaced(handler.DisplayName());
    QString strAddress = CHarmlessText::Replaced(url.toDisplayString());
    if (strAddress.size() > kShownAddressLength)
        strAddress = strAddress.left(kShownAddressLength) + QChar(0x2026);

    s_bAsking = true;
    // A page can raise it inside a key press of the user's, who goes on typing into it.
    QPointer<QMessageBox> pBox = new CUnhurriedMessageBox(QMessageBox::Question,
        CHarmlessText::Caption(AfxLoadString(IDS_EXTERNAL_CAPTION).arg(strProgram)),
        AfxLoadString(IDS_EXTERNAL_QUESTION).arg(strProgram, strAddress), QMessageBox::Yes | QMessageBox::No,
        pOwner);
    pBox->setTextFormat(Qt::PlainText);
    pBox->setDefaultButton(QMessageBox::No);
    pBox->setEscapeButton(QMessageBox::No);
    pBox->setWindowModality(pOwner ? Qt::WindowModal : Qt::ApplicationModal);
    const int nAnswer = pBox->exec();
    s_bAsking = false;
    // The owner may have gone while the question was open, and taken the box along.
    if (!pBox)
        return;
    delete pBox;
    if (nAnswer == QMessageBox::Yes)
        handler.Launch(url);
}
