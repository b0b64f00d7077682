#pragma once

#include "framework/ccmdtarget.h"
#include "framework/cframewnd.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CCommandLineInfo;
class CDocument;
class CSingleDocTemplate;

// The application: start-up, the end of the run, and the commands that end the command route. Exactly one
// exists at a time; AfxGetApp() finds it.
class CWinApp : public CCmdTarget
{
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; false ends the run at once.
    virtual bool InitInstance();
    // The end of the run; its result is the process's exit code.
    virtual int ExitInstance();
    // Runs the message loop until the main window is gone, then the end of the run.
    int Run();

    // Sets the title from the string table, else from the executable's name, and keeps the arguments.
    void InitApplication(const QStringList& arguments);

    void AddDocTemplate(CSingleDocTemplate* pTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    CFrameWnd* GetMainWnd() const;
    void SetMainWnd(CFrameWnd* pFrame);
    // The end of the main window is the end of the run: the message loop ends with code 0.
    void OnMainWndDestroyed();

    void ParseCommandLine(CCommandLineInfo& cmdInfo) const;
    bool ProcessShellCommand(CCommandLineInfo& cmdInfo);

    // Ends the run that start-up is making with this exit code, for failures that end it.
    void SetExitCode(int nExitCode) { m_nExitCode = nExitCode; }
    int GetExitCode() const { return m_nExitCode; }

    // The application title: the caption of every message box.
    QString m_strAppName;
    QStringList m_arguments;

    void OnFileNew();
    void OnAppExit();

    DECLARE_COMMAND_MAP()

    friend CWinApp* AfxGetApp();

private:
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    QPointer<CFrameWnd> m_pMainWnd;
    int m_nExitCode = 0;
    bool m_bRunning = false;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();

// The program's entry: makes the toolkit's application object, runs start-up, the message loop and the end.
int AfxWinMain(int argc, char** argv);
