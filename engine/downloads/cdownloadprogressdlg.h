#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The small window that shows one download arriving: the file's name, the bytes so far and of how many, a
// progress bar that only moves back and forth while the size is unknown, and Cancel. It does not block its
// owner or the page. Cancel, Esc and the close box all ask for the download to be cancelled.
class CDownloadProgressDlg : public QDialog
{
    Q_OBJECT

public:
    CDownloadProgressDlg(const QString& strFileName, QWidget* pOwner);

    // nTotal below 1: the size is unknown.
    void SetProgress(qint64 nReceived, qint64 nTotal);

    // A size as the window shows it: bytes below a kilobyte, else kilo-, mega- or gigabytes with one decimal.
    static QString FormatSize(qint64 nBytes);

Q_SIGNALS:
    void CancelRequested();

protected:
    void reject() override;

private:
    // Over the owner, each further window a step down and to the right of the ones already open, so that none
    // hides another.
    void PlaceOverOwner(QWidget* pOwner);

    QLabel* m_pBytes;
    QProgressBar* m_pProgress;
};
