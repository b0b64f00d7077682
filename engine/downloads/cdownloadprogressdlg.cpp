/*
 * Builds and updates the window of one download. The constructor lays out the fixed-width window,
 * puts it into the unknown-size state and places it; from then on SetProgress changes what it
 * shows. Cancelling only sends CancelRequested, so whoever holds the dialog has to stop the
 * download and take the window away.
 */
#include "engine/downloads/cdownloadprogressdlg.h"

#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 380;
constexpr int kCascadeStep = 28;
// The bar counts in thousandths, so that files beyond what an int counts in bytes still move it.
constexpr int kBarSteps = 1000;

} // namespace

CDownloadProgressDlg::CDownloadProgressDlg(const QString& strFileName, QWidget* pOwner)
    : QDialog(pOwner)
    , m_pBytes(new QLabel(this))
    , m_pProgress(new QProgressBar(this))
{
    setWindowTitle(AfxLoadString(IDS_DOWNLOAD_CAPTION));
    setModal(false);

    auto* pName = new QLabel(this);
    pName->setObjectName(QStringLiteral("fileName"));
    pName->setTextFormat(Qt::PlainText);
    pName->setToolTip(strFileName);
    // The whole line is cut in the middle to kWidth, which keeps the start of a long name and its
    // extension; the tooltip has the full name.
    const QString strText = AfxLoadString(IDS_DOWNLOAD_FILE).arg(strFileName);
    pName->setText(pName->fontMetrics().elidedText(strText, Qt::ElideMiddle, kWidth));

    m_pBytes->setObjectName(QStringLiteral("bytes"));
    m_pBytes->setTextFormat(Qt::PlainText);
    m_pProgress->setTextVisible(false);
    // The bar is named after the file it counts for assistive technology.
    pName->setBuddy(m_pProgress);

    auto* pButtons = new QDialogButtonBox(this);
    pButtons->addButton(AfxLoadString(IDS_DOWNLOAD_CANCEL), QDialogButtonBox::RejectRole);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDownloadProgressDlg::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pName);
    pLayout->addWidget(m_pBytes);
    pLayout->addWidget(m_pProgress);
    pLayout->addWidget(pButtons);
    setFixedWidth(kWidth + pLayout->contentsMargins().left() + pLayout->contentsMargins().right());

    // The byte label needs its text before adjustSize, and PlaceOverOwner centres by the size that
    // results.
    SetProgress(0, -1);
    adjustSize();
    PlaceOverOwner(pOwner);
}

// Units change at powers of 1024: 1023 stays in bytes, 1536 gives 1.5 in kilobytes.
QString CDownloadProgressDlg::FormatSize(qint64 nBytes)
{
    constexpr qint64 kKilo = 1024;
    const QLocale locale;
    if (nBytes < kKilo)
        return AfxLoadString(IDS_SIZE_BYTES).arg(locale.toString(nBytes));
    if (nBytes < kKilo * kKilo)
        return AfxLoadString(IDS_SIZE_KB).arg(locale.toString(double(nBytes) / kKilo, 'f', 1));
    if (nBytes < kKilo * kKilo * kKilo)
        return AfxLoadString(IDS_SIZE_MB).arg(locale.toString(double(nBytes) / (kKilo * kKilo), 'f', 1));
    return AfxLoadString(IDS_SIZE_GB).arg(locale.toString(double(nBytes) / (kKilo * kKilo * kKilo), 'f', 1));
}

void CDownloadProgressDlg::SetProgress(qint64 nReceived, qint64 nTotal)
{
    nReceived = qMax<qint64>(nReceived, 0);
    if (nTotal > 0) {
        m_pBytes->setText(
            AfxLoadString(IDS_DOWNLOAD_RECEIVED_OF).arg(FormatSize(nReceived), FormatSize(nTotal)));
        m_pProgress->setRange(0, kBarSteps);
        // Capped at the total, so a count beyond it shows a full bar. Multiplying first keeps the
        // fraction: 512 of 2048 bytes gives 512 * 1000 / 2048 = 250.
        m_pProgress->setValue(int(qMin(nReceived, nTotal) * kBarSteps / nTotal));
    } else {
        m_pBytes->setText(AfxLoadString(IDS_DOWNLOAD_RECEIVED).arg(FormatSize(nReceived)));
        m_pProgress->setRange(0, 0);
    }
}

// Without the base call the dialog is not hidden, and QDialog ignores a close event while it is
// still visible.
void CDownloadProgressDlg::reject()
{
    Q_EMIT CancelRequested();
}

void CDownloadProgressDlg::PlaceOverOwner(QWidget* pOwner)
{
    if (!pOwner)
        return;
    int nOpen = 0;
    // Only visible windows take up a step: with two others open the shift is 2 * 28 = 56 pixels
    // each way.
    for (const CDownloadProgressDlg* pOther :
        pOwner->findChildren<CDownloadProgressDlg*>(Qt::FindDirectChildrenOnly)) {
        if (pOther != this && pOther->isVisible())
            ++nOpen;
    }
    const QRect owner = pOwner->frameGeometry();
    QPoint topLeft = owner.center() - QPoint(width() / 2, height() / 2);
    topLeft += QPoint(kCascadeStep, kCascadeStep) * nOpen;
    move(topLeft);
}
