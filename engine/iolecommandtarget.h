#pragma once

#include <QString>
#include <QUuid>
#include <QVariant>

// The command protocol through which the engine asks its host what to do: groups of numbered commands, each
// answered with a status code and, where the command has one, an answer value.

using HRESULT = qint32;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003);
inline constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = HRESULT(0x80040100);
inline constexpr HRESULT OLECMDERR_E_UNKNOWNGROUP = HRESULT(0x80040104);

inline bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}

// The document host's command group, and its one command that a host answers here.
inline const QUuid CGID_DocHostCommandHandler {
    0xf38bc242, 0xb950, 0x11d1, 0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36};
inline constexpr quint32 OLECMDID_SHOWSCRIPTERROR = 40;

// A command's entry in a state query: its identifier, and the state flags that the target fills in.
struct OLECMD
{
    quint32 cmdID;
    quint32 cmdf;
};

class IOleCommandTarget
{
public:
    virtual ~IOleCommandTarget() = default;

    virtual HRESULT QueryStatus(
        const QUuid* pguidCmdGroup, quint32 cCmds, OLECMD prgCmds[], QString* pCmdText)
        = 0;
    virtual HRESULT Exec(const QUuid* pguidCmdGroup, quint32 nCmdID, quint32 nCmdexecopt,
        const QVariant* pvaIn, QVariant* pvaOut)
        = 0;
};
