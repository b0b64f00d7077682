#pragma once

#include "framework/ccmdtarget.h"
#include "framework/cframewnd.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CCommandLineInfo;
class CDocument;
class CFileException;
class CRecentFileList;
class CShellServices;
class CSettingsStore;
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
    // The end of the run: saves the settings unless that is vetoed; its result is the process's exit code.
    virtual int ExitInstance();
    // Runs the message loop until the main window is gone, then the end of the run.
    int Run();

    // The desktop's services for the run; set before InitApplication, which asks them for the desktop's
    // policy on a history of recent documents. Null (the default) leaves the program without desktop history.
    void SetShellServices(std::unique_ptr<CShellServices> pShell);
    CShellServices* GetShellServices() const { return m_pShell.get(); }

    // Sets the title from the string table, else from the executable's name, keeps the arguments and reads
    // the desktop's policy on a history of recent documents.
    void InitApplication(const QStringList& arguments);

    // The per-user settings are kept under this key, in the application's own place named by its title.
    void SetRegistryKey(const QString& strRegistryKey);
    // Reads the settings once for the run: the recent-file list of nMaxMRU entries, unless the desktop's
    // policy forbids a history of recent documents, and the preview page count.
    void LoadStdProfileSettings(int nMaxMRU = 4);
    // Writes them back: the recent-file list whole, and the preview page count unless it is 0.
    void SaveStdProfileSettings();
    // Records a document opened or saved, in the recent-file list and in the desktop's list of recent
    // documents; does nothing when there is no recent-file list.
    virtual void AddToRecentFileList(const QString& strPathName);
    // The per-user settings of the run; null until LoadStdProfileSettings has read them.
    const CSettingsStore* GetProfileStore() const { return m_pSettings.get(); }
    // Null when the policy forbids it or the settings were never loaded.
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Removes the application's settings. False when they are still there, with the failure in *pError.
    bool Unregister(CFileException* pError = nullptr);
    // While set, the end of the run writes no settings.
    void SetSaveSettingsVeto(bool bVeto) { m_bSaveSettingsVeto = bVeto; }

    void AddDocTemplate(CSingleDocTemplate* pTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    CFrameWnd* GetMainWnd() const;
    void SetMainWnd(CFrameWnd* pFrame);
    // The end of the main window is the end of the run: the message loop ends with code 0.
    void OnMainWndDestroyed();
    // True while an event loop runs on top of the program's own message loop (a modal dialog, a message box,
    // a wait for the page): whatever opened it is still on the stack below it.
    bool InModalLoop() const;

    void ParseCommandLine(CCommandLineInfo& cmdInfo) const;
    // Carries out what the command line asks; false when start-up is to end here, with the exit code set
    // when the run failed.
    bool ProcessShellCommand(CCommandLineInfo& cmdInfo);

    // Ends the run that start-up is making with this exit code, for failures that end it.
    void SetExitCode(int nExitCode) { m_nExitCode = nExitCode; }
    int GetExitCode() const { return m_nExitCode; }

    // The application title: the caption of every message box.
    QString m_strAppName;
    QStringList m_arguments;
    // The settings' key and the application's name below it, a copy of the title.
    QString m_strRegistryKey;
    QString m_strProfileName;
    // Carried from run to run for a print preview the program does not have.
    int m_nNumPreviewPages = 0;
    // How the main window is shown the first time: as usual, or never for a run that only prints.
    enum class EShowState { Normal, Hidden };
    EShowState m_nCmdShow = EShowState::Normal;

    // Opens the named file as the document: the name as a user or a list gives it, possibly quoted or
    // relative. Returns the document, or null when nothing was opened (a failure has been shown).
    virtual CDocument* OpenDocumentFile(const QString& strFileName);
    // Asks for a file in the system's open dialog (bOpenFileDialog) or save dialog, titled by string
    // nIDSTitle; strFileName comes in as the proposed name and goes out as the chosen full path. False when
    // the user cancelled.
    virtual bool DoPromptFileName(QString& strFileName, quint32 nIDSTitle, bool bOpenFileDialog);

    void OnFileNew();
    void OnFileOpen();
    // Entry nID - ID_FILE_MRU_FILE1 of the recent-file list, opened as Open does; dropped from the list when
    // that fails.
    void OnOpenRecentFile(quint32 nID);
    void OnAppExit();

    DECLARE_COMMAND_MAP()

    friend CWinApp* AfxGetApp();

private:
    // Sets the failure exit code unless bSucceeded; returns bSucceeded.
    bool EndStartUnless(bool bSucceeded);

    std::unique_ptr<CShellServices> m_pShell;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    QPointer<CFrameWnd> m_pMainWnd;
    std::unique_ptr<CSettingsStore> m_pSettings;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    int m_nExitCode = 0;
    bool m_bRunning = false;
    bool m_bRecentDocsHistoryAllowed = true;
    bool m_bSaveSettingsVeto = false;
};

CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();

// The program's entry: makes the toolkit's application object, runs start-up, the message loop and the end.
int AfxWinMain(int argc, char** argv);
