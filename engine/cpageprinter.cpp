#include "engine/cpageprinter.h"

#include "engine/enginelogging.h"
#include "framework/cunblockingdialog.h"
#include "framework/cuseractivation.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The engine draws each page onto a printer as a picture of this resolution: sharp on paper without the
// memory that a picture at the printer's full resolution would take.
constexpr int kPictureDpi = 300;

} // namespace

CPagePrinter::CPagePrinter(QWebEngineView* pView)
    : QObject(pView)
    , m_pView(pView)
{
    connect(pView, &QWebEngineView::printFinished, this, &CPagePrinter::OnPrintingFinished);
    connect(pView->page(), &QWebEnginePage::pdfPrintingFinished, this,
        [this](const QString& strFile, bool bSucceeded) {
            if (!bSucceeded)
                qCWarning(lcPrint) << "The engine could not write" << strFile;
            OnPrintingFinished(bSucceeded);
        });
}

CPagePrinter::~CPagePrinter()
{
    // The open dialog or the engine's printing thread still holds the printer; it is left to them rather than
    // pulled away from under them.
    if (m_pDialog || m_bDrawingOnPrinter)
        (void)m_pPrinter.release();
}

void CPagePrinter::Print(QWidget* pOwner)
{
    ShowDialog(pOwner, false);
}

void CPagePrinter::ShowDialog(QWidget* pOwner, bool bForPage)
{
    if (IsBusy() || !m_pView)
        return;
    m_pPrinter = std::make_unique<QPrinter>();
    QPointer<CPagePrinter> pAlive(this);
    // Asked for by the page, the dialog leaves the owner its close box: a page's print is no way to hold the
    // user. The user's own print is modal to the owner.
    m_pDialog = new QPrintDialog(m_pPrinter.get(), bForPage ? nullptr : pOwner);
    const bool bAccepted = bForPage ? CUnblockingDialog::Exec(m_pDialog, pOwner) == QDialog::Accepted
                                    : m_pDialog->exec() == QDialog::Accepted;
    if (!pAlive)
        return;
    // Gone already when its owner went while it was up.
    delete m_pDialog;
    m_bCancelled = !bAccepted;
    m_nActivationAtCancel = CUserActivation::Count();
    if (bAccepted && m_pView)
        StartPrinting();
    else
        m_pPrinter.reset();
}

void CPagePrinter::PrintForPage(QWidget* pOwner)
{
    // However long ago the cancel was: a page that waited it out would bring the dialog back for ever.
    if (m_bCancelled && CUserActivation::Count() == m_nActivationAtCancel) {
        qCInfo(lcPrint) << "Ignored: the page asks to print again without the user since a cancel";
        return;
    }
    ShowDialog(pOwner, true);
}

void CPagePrinter::StartPrinting()
{
    m_bPrinting = true;
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        // Drawn onto a PDF printer the pages would become pictures without text; the engine writes the file
        // itself.
        m_pView->page()->printToPdf(
            m_pPrinter->outputFileName(), m_pPrinter->pageLayout(), m_pPrinter->pageRanges());
        return;
    }
    m_pPrinter->setResolution(kPictureDpi);
    m_bDrawingOnPrinter = true;
    m_pView->print(m_pPrinter.get());
}

// A failed print is not shown to the user: the system's dialog has already checked what the user chose.
void CPagePrinter::OnPrintingFinished(bool bSucceeded)
{
    if (!bSucceeded)
        qCWarning(lcPrint) << "Printing failed";
    if (!m_bPrinting)
        return;
    m_bPrinting = false;
    m_bDrawingOnPrinter = false;
    m_pPrinter.reset();
}
