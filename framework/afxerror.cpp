/*
 * Puts failures before the user as message boxes. AfxReportException rethrows what it is given so
 * that its catch clauses can sort it by type, and passes the text they settle on to AfxMessageBox,
 * which runs a nested event loop until the box is closed.
 */
#include "framework/afxerror.h"

#include "framework/cmodalkindlock.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QMessageBox>

#include <new>

namespace {

QMessageBox::Icon ToQtIcon(EMsgIcon icon)
{
    switch (icon) {
    case EMsgIcon::Warning:
        return QMessageBox::Warning;
    case EMsgIcon::Stop:
        return QMessageBox::Critical;
    case EMsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::Warning;
}

} // namespace

int AfxMessageBox(const QString& strText, EMsgIcon icon, bool bSystemModal)
{
    // The same text once more over itself tells the user nothing new.
    const CModalKindLock lock(QStringLiteral("message ") + strText);
    // A repeat raised while exec() below is running finds the lock taken and returns at once, as
    // if answered.
    if (!lock.IsHeld())
        return IDOK;
    CWinApp* pApp = AfxGetApp();
    QWidget* pOwner = pApp ? pApp->GetMainWnd() : nullptr;
    const QString strCaption = pApp ? pApp->m_strAppName : QCoreApplication::applicationName();
    QMessageBox box(ToQtIcon(icon), strCaption, strText, QMessageBox::Ok, pOwner);
    // Otherwise Qt guesses the format, and a text with tags in it could be rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    // Window modality needs an owner to block.
    box.setWindowModality(bSystemModal || !pOwner ? Qt::ApplicationModal : Qt::WindowModal);
    box.exec();
    return IDOK;
}

int AfxMessageBox(quint32 nIDPrompt, EMsgIcon icon)
{
    return AfxMessageBox(AfxLoadString(nIDPrompt), icon);
}

QString CStringException::GetErrorMessage() const
{
    return AfxLoadString(m_nIDText);
}

CNotSupportedException::CNotSupportedException()
    : CStringException(AFX_IDS_NOT_SUPPORTED_EXCEPTION)
{ }

CResourceException::CResourceException()
    : CStringException(AFX_IDS_RESOURCE_EXCEPTION)
{ }

CInvalidArgException::CInvalidArgException()
    : CStringException(AFX_IDS_INVALID_ARG_EXCEPTION)
{ }

void AfxReportException(std::exception_ptr pException, EFailureContext context)
{
    const quint32 nIDFallback
        = context == EFailureContext::Command ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    // pException must not be null. CUserException is caught before its base CException: its empty
    // text would otherwise bring up the fallback message for a mere cancellation.
    try {
        std::rethrow_exception(pException);
    } catch (const CUserException&) {
    } catch (const std::bad_alloc&) {
        AfxMessageBox(AfxLoadString(AFX_IDS_MEMORY_EXCEPTION), EMsgIcon::Warning, true);
    } catch (const CException& e) {
        const QString strText = e.GetErrorMessage();
        if (strText.isEmpty())
            AfxMessageBox(AfxLoadString(nIDFallback), EMsgIcon::Stop);
        else
            AfxMessageBox(strText, EMsgIcon::Stop);
    } catch (...) {
        AfxMessageBox(AfxLoadString(nIDFallback), EMsgIcon::Stop);
    }
}
