#include "res/dialogs.h"

#include "framework/afxres.h"
#include "res/resource.h"

namespace {

constexpr quint32 kChild = 0x50000000; // WS_CHILD | WS_VISIBLE

constexpr DLGITEMTEMPLATE kAboutItems[] = {
    {EDlgControlClass::Static, -1, u"你的墨帆1.0 版", 39, 15, 119, 8, kChild | WS_GROUP | SS_NOPREFIX},
    {EDlgControlClass::Static, -1, u"版权所有 (C) 2026 禾澜", 40, 30, 119, 8, kChild | WS_GROUP},
    {EDlgControlClass::Button, IDOK, u"确定", 130, 27, 50, 14,
        kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

constexpr DLGTEMPLATE kAbout = {0x80C800C0, 0, 0, 194, 56, u"关于", u"宋体", 9, kAboutItems};

} // namespace

const DLGTEMPLATE* AfxLoadDialogTemplate(quint32 nID)
{
    switch (nID) {
    case IDD_ABOUTBOX:
        return &kAbout;
    default:
        return nullptr;
    }
}
