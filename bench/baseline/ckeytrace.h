#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>

class QWidget;

// Where the bare window's time goes between a key and its frame, as the toolkit sees it: for each key press
// that reaches a widget (the engine's input widget), how long after the X server's time of the key that was
// (the toolkit reading and dispatching it), and how long from there to that widget's next paint (the engine's
// frame drawn into the window, which is then flushed to the X server). One line a key, in ms, into the file.
class CKeyTrace : public QObject
{
public:
    CKeyTrace(const QString& strFile, QObject* pParent);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QFile m_file;
    QPointer<QWidget> m_pKeyWidget;
    double m_dKeyMs = 0;
    double m_dDispatchMs = 0;
};
