#include "res/menus.h"

#include "res/afxres.h"
#include "res/resource.h"

namespace {

// The main frame's menu. The frame takes it off the window as soon as the window exists, so it is never
// shown; the key names in it are not those of the accelerator table.
constexpr MENUITEM kFileItems[] = {
    {ID_NAVIGATE, u"导航(&N)...\tCtrl+N"},
    {0, nullptr},
    {ID_GO_FORWARD, u"前进(&O)...\tCtrl+O"},
    {ID_GO_BACK, u"后退(&B)\tCtrl+B"},
    {ID_GO_HOME, u"返回主页(&H)\tCtrl+H"},
    {0, nullptr},
    {ID_VIEW_STOP, u"停止(&S)\tCtrl+S"},
    {ID_VIEW_REFRESH, u"刷新(&R)\tCtrl+R"},
    {0, nullptr},
    {ID_APP_EXIT, u"退出(&X)"},
};

constexpr MENUITEM kHelpItems[] = {
    {ID_APP_ABOUT, u"关于(&A)..."},
};

constexpr MENUPOPUP kMainFrame[] = {
    {u"文件(&F)", kFileItems},
    {u"帮助(&H)", kHelpItems},
};

} // namespace

std::span<const MENUPOPUP> AfxLoadMenu(quint32 nID)
{
    if (nID == IDR_MAINFRAME)
        return kMainFrame;
    return {};
}
