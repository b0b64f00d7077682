#pragma once

#include <QObject>

// Every file dialog of the toolkit, whoever opens it (the framework's Open and Save As, the download's save
// question, the engine's file chooser for a form), lists its files with sizes and dates in the program's
// language. The engine makes its chooser itself, so the dialogs are met where they all pass: as they show.
class CToolkitFileDialogs : public QObject
{
    Q_OBJECT

public:
    // Watches the application's dialogs from now on; once, however often it is called.
    static void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    using QObject::QObject;
};
