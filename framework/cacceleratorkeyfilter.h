#pragma once

#include "framework/cacceleratortable.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Takes the keys of one window before any widget in it sees them. A key of the accelerator table never
// reaches the widget that has the focus, whether or not its command then runs; every other key goes on as it
// came. The keys of the window's own windows (dialogs, pop-ups) are theirs, not this window's.
class CAcceleratorKeyFilter : public QObject
{
public:
    // runCommand receives the table's command for each key press that matches; the filter goes with the
    // window.
    CAcceleratorKeyFilter(QWidget* pWindow, CAcceleratorTable table, std::function<void(quint32)> runCommand);

    const CAcceleratorTable& GetTable() const { return m_table; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPointer<QWidget> m_pWindow;
    CAcceleratorTable m_table;
    std::function<void(quint32)> m_runCommand;
};
