#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QPrintDialog;
class QPrinter;
class QWebEngineView;

// Prints the page of one engine view as the engine prints it: the system's print dialog first, then the
// engine's rendering onto the chosen printer, or the engine's own PDF when the output chosen is a PDF file.
// One print at a time: a request while the dialog is up or the engine is still printing does nothing. After
// the user has cancelled the dialog, the page's own requests (window.print()) are ignored until the user acts
// on a page again, so that a page cannot bring the dialog back each time it is cancelled. The dialog keeps
// the main window's close box working.
class CPagePrinter : public QObject
{
    Q_OBJECT

public:
    explicit CPagePrinter(QWebEngineView* pView);
    ~CPagePrinter() override;

    // Returns once the dialog is closed; the printing itself goes on after that.
    void Print(QWidget* pOwner);
    // The same, asked for by the page itself.
    void PrintForPage(QWidget* pOwner);
    bool IsBusy() const { return m_pPrinter != nullptr; }

private:
    void ShowDialog(QWidget* pOwner, bool bForPage);
    void StartPrinting();
    void OnPrintingFinished(bool bSucceeded);

    QPointer<QWebEngineView> m_pView;
    // Alive from the dialog until the engine has finished with it.
    std::unique_ptr<QPrinter> m_pPrinter;
    QPointer<QPrintDialog> m_pDialog;
    bool m_bPrinting = false;
    bool m_bDrawingOnPrinter = false;
    // The user cancelled the last dialog.
    bool m_bCancelled = false;
    quint64 m_nActivationAtCancel = 0;
};
