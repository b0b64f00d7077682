#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// How failures reach the user: only through message boxes, captioned with the application title, owned by
// the main window when there is one. Nothing is logged.

enum class EMsgIcon { Warning, Stop, Information };

// Shows text with an OK button; returns IDOK. The box is modal to the main window when one exists; a
// system-modal box (out of memory) is modal to the whole application. A box with the same text as one that is
// open is not shown again.
int AfxMessageBox(const QString& strText, EMsgIcon icon = EMsgIcon::Warning, bool bSystemModal = false);
int AfxMessageBox(quint32 nIDPrompt, EMsgIcon icon = EMsgIcon::Warning);

// A failure with a text of its own (null when it has none) that interrupts a command or a message.
class CException : public std::exception
{
public:
    virtual QString GetErrorMessage() const { return {}; }
    const char* what() const noexcept override { return "CException"; }
};

// The user cancelled: nothing is shown.
class CUserException : public CException
{
};

// A failure whose text comes from the string table.
class CStringException : public CException
{
public:
    explicit CStringException(quint32 nIDText)
        : m_nIDText(nIDText)
    { }
    QString GetErrorMessage() const override;

private:
    quint32 m_nIDText;
};

class CNotSupportedException : public CStringException
{
public:
    CNotSupportedException();
};

class CResourceException : public CStringException
{
public:
    CResourceException();
};

class CInvalidArgException : public CStringException
{
public:
    CInvalidArgException();
};

// Where a failure interrupted the program: carrying out a command, or handling some other message.
enum class EFailureContext { Command, Message };

// The one place that turns a failure into what the user sees: a cancellation shows nothing, exhausted memory
// shows the out-of-memory text in a system-modal box, a failure with a text of its own shows that text with
// the stop icon, and any other shows the command-failed or internal-failure text.
void AfxReportException(std::exception_ptr pException, EFailureContext context);
