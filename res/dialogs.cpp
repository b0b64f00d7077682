#include "res/dialogs.h"

#include "res/afxres.h"
#include "res/buildsettings.h"
#include "res/resource.h"

namespace {

constexpr quint32 kChild = 0x50000000; // WS_CHILD | WS_VISIBLE
// Pop-up with a caption, a system menu and a modal frame; the font is given in the template.
constexpr quint32 kModalDialog = 0x80C800C0;

constexpr DLGITEMTEMPLATE kAboutItems[] = {
    {EDlgControlClass::Static, -1, u"你的墨帆1.0 版", 39, 15, 119, 8, kChild | WS_GROUP | SS_NOPREFIX},
    {EDlgControlClass::Static, -1, TARVEL_COPYRIGHT, 40, 30, 119, 8, kChild | WS_GROUP},
    {EDlgControlClass::Button, IDOK, u"确定", 130, 27, 50, 14,
        kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

constexpr DLGTEMPLATE kAbout = {kModalDialog, 0, 0, 194, 56, u"关于", u"宋体", 9, kAboutItems};

// The focus starts on "前往", the first control in tab order, so Enter at once confirms the address shown.
constexpr DLGITEMTEMPLATE kAddressItems[] = {
    {EDlgControlClass::Button, IDOK, u"前往", 31, 30, 59, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {EDlgControlClass::Button, IDCANCEL, u"取消", 96, 30, 64, 14, kChild | WS_TABSTOP},
    {EDlgControlClass::Edit, IDC_URL, u"", 32, 14, 128, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {EDlgControlClass::Static, -1, u"网址", 14, 16, 17, 8, kChild | WS_GROUP},
};

constexpr DLGTEMPLATE kAddress = {kModalDialog, 0, 0, 168, 51, u"设置", u"System", 10, kAddressItems};

} // namespace

const DLGTEMPLATE* AfxLoadDialogTemplate(quint32 nID)
{
    switch (nID) {
    case IDD_ABOUTBOX:
        return &kAbout;
    case IDD_ADDRESS:
        return &kAddress;
    default:
        return nullptr;
    }
}
