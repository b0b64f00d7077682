#pragma once

#include "framework/ccmdui.h"

#include <QtGlobal>

#include <iterator>
#include <type_traits>

class CCmdTarget;

// One row of a command table: the identifiers it covers, the handler that carries the command out and the
// handler that reports its state. Either handler may be missing.
struct CCmdEntry
{
    quint32 nFirstID;
    quint32 nLastID;
    void (*pfnCommand)(CCmdTarget* pTarget, quint32 nID);
    void (*pfnUpdate)(CCmdTarget* pTarget, CCmdUI* pCmdUI);
};

// A class's command table, chained to its base class's table; the most derived table is searched first.
struct CCmdMap
{
    const CCmdMap* pBaseMap;
    const CCmdEntry* pEntries;
    int nEntries;
};

namespace afx_detail {
template<class F> struct MemberOf;
template<class T> struct MemberOf<void (T::*)()>
{
    using type = T;
};
template<class T> struct MemberOf<void (T::*)(quint32)>
{
    using type = T;
};
template<class T> struct MemberOf<void (T::*)(CCmdUI*)>
{
    using type = T;
};
} // namespace afx_detail

// Everything that can receive commands. Derived classes give themselves a table with DECLARE_COMMAND_MAP /
// BEGIN_COMMAND_MAP and route commands on by overriding OnCmdMsg.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Carries out the command (pCmdUI null) or asks its state (pCmdUI given). True when this target, or one
    // it routes to, has a handler of that kind for nID.
    virtual bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI);
    // The command as the user gives it: its state is asked along the route first, and a command reported
    // disabled does not run. True when a handler ran.
    bool RunEnabledCommand(quint32 nID);

    // Static handler thunks, so that a table can hold handlers of any class derived from CCmdTarget.
    template<auto Handler> static constexpr CCmdEntry Command(quint32 nID)
    {
        return {nID, nID, &InvokeCommand<Handler>, nullptr};
    }
    template<auto Handler> static constexpr CCmdEntry CommandRange(quint32 nFirstID, quint32 nLastID)
    {
        return {nFirstID, nLastID, &InvokeCommandRange<Handler>, nullptr};
    }
    template<auto Handler> static constexpr CCmdEntry UpdateCommand(quint32 nID)
    {
        return {nID, nID, nullptr, &InvokeUpdate<Handler>};
    }

protected:
    virtual const CCmdMap* GetCommandMap() const;
    static const CCmdMap commandMap;

    // Only the table of this target, without routing.
    bool DispatchOwnCommand(quint32 nID, CCmdUI* pCmdUI);

private:
    template<auto Handler> static void InvokeCommand(CCmdTarget* pTarget, quint32)
    {
        using T = typename afx_detail::MemberOf<decltype(Handler)>::type;
        (static_cast<T*>(pTarget)->*Handler)();
    }
    template<auto Handler> static void InvokeCommandRange(CCmdTarget* pTarget, quint32 nID)
    {
        using T = typename afx_detail::MemberOf<decltype(Handler)>::type;
        (static_cast<T*>(pTarget)->*Handler)(nID);
    }
    template<auto Handler> static void InvokeUpdate(CCmdTarget* pTarget, CCmdUI* pCmdUI)
    {
        using T = typename afx_detail::MemberOf<decltype(Handler)>::type;
        (static_cast<T*>(pTarget)->*Handler)(pCmdUI);
    }
};

// Declares a class's own command table; the table itself is defined in the .cpp with BEGIN_COMMAND_MAP, in
// the class's scope, so that its handlers may be protected.
#define DECLARE_COMMAND_MAP()                                                                                \
protected:                                                                                                   \
    const CCmdMap* GetCommandMap() const override;                                                           \
    static const CCmdMap commandMap;                                                                         \
                                                                                                             \
private:                                                                                                     \
    static const CCmdEntry commandEntries[];

// BEGIN_COMMAND_MAP(CMyView, CHtmlView, Command<&CMyView::OnGoBack>(ID_GO_BACK), ...) with a trailing comma.
#define BEGIN_COMMAND_MAP(theClass, baseClass, ...)                                                          \
    const CCmdEntry theClass::commandEntries[] = {__VA_ARGS__ CCmdEntry {0, 0, nullptr, nullptr}};           \
    const CCmdMap theClass::commandMap                                                                       \
        = {&baseClass::commandMap, theClass::commandEntries, int(std::size(theClass::commandEntries)) - 1};  \
    const CCmdMap* theClass::GetCommandMap() const                                                           \
    {                                                                                                        \
        return &commandMap;                                                                                  \
    }
