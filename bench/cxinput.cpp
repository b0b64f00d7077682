#include "cxinput.h"

#include <dlfcn.h>

// Last: Xlib's macros (None, Bool, Status, True) would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The XTEST client library comes with xdotool, which the benchmarks need anyway, but its headers are in no
// package that the build depends on: its three calls are taken from the library at run time.
constexpr const char* kXTestLibrary = "libXtst.so.6";

} // namespace

CXInput::CXInput()
{
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay) {
        m_strError = QStringLiteral("cannot open the display");
        return;
    }
    m_pXTest = dlopen(kXTestLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!m_pXTest) {
        m_strError = QStringLiteral("cannot load %1 (xdotool brings it)").arg(QLatin1String(kXTestLibrary));
        return;
    }
    m_pFakeKey = reinterpret_cast<decltype(m_pFakeKey)>(dlsym(m_pXTest, "XTestFakeKeyEvent"));
    m_pFakeButton = reinterpret_cast<decltype(m_pFakeButton)>(dlsym(m_pXTest, "XTestFakeButtonEvent"));
    m_pFakeMotion = reinterpret_cast<decltype(m_pFakeMotion)>(dlsym(m_pXTest, "XTestFakeMotionEvent"));
    if (!m_pFakeKey || !m_pFakeButton || !m_pFakeMotion) {
        m_pFakeKey = nullptr;
        m_strError = QStringLiteral("%1 lacks the XTEST calls").arg(QLatin1String(kXTestLibrary));
    }
}

CXInput::~CXInput()
{
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
    if (m_pXTest)
        dlclose(m_pXTest);
}

bool CXInput::Key(const QString& strKeyName) const
{
    const KeySym nKeysym = XStringToKeysym(strKeyName.toLatin1().constData());
    const KeyCode nKeycode = nKeysym == NoSymbol ? 0 : XKeysymToKeycode(m_pDisplay, nKeysym);
    if (nKeycode == 0)
        return false;
    m_pFakeKey(m_pDisplay, nKeycode, True, CurrentTime);
    m_pFakeKey(m_pDisplay, nKeycode, False, CurrentTime);
    XFlush(m_pDisplay);
    return true;
}

void CXInput::MoveTo(const QPoint& point) const
{
    m_pFakeMotion(m_pDisplay, DefaultScreen(m_pDisplay), point.x(), point.y(), CurrentTime);
    XFlush(m_pDisplay);
}

void CXInput::Click(int nButton) const
{
    m_pFakeButton(m_pDisplay, unsigned(nButton), True, CurrentTime);
    m_pFakeButton(m_pDisplay, unsigned(nButton), False, CurrentTime);
    XFlush(m_pDisplay);
}

QRect CXInput::WindowRect(quint64 nWindow) const
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_pDisplay, Window(nWindow), &attributes))
        return {};
    int nX = 0;
    int nY = 0;
    Window child = 0;
    XTranslateCoordinates(m_pDisplay, Window(nWindow), DefaultRootWindow(m_pDisplay), 0, 0, &nX, &nY, &child);
    return QRect(nX, nY, attributes.width, attributes.height);
}

// From the root window rather than the program's: a window of another depth (Chromium's may have 32 bits)
// would give its pixels in another encoding, and those of its inferiors would be undefined.
quint32 CXInput::Pixel(const QPoint& point) const
{
    XImage* pImage = XGetImage(
        m_pDisplay, DefaultRootWindow(m_pDisplay), point.x(), point.y(), 1, 1, AllPlanes, ZPixmap);
    if (!pImage)
        return 0;
    const quint32 nPixel = quint32(XGetPixel(pImage, 0, 0));
    XDestroyImage(pImage);
    return nPixel;
}

QPoint CXInput::FindMagenta(const QRect& area) const
{
    XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), area.x(), area.y(),
        unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (!pImage)
        return {};
    const unsigned long nMagenta = pImage->red_mask | pImage->blue_mask;
    QPoint found;
    for (int nY = 0; nY < area.height() && found.isNull(); ++nY) {
        for (int nX = 0; nX < area.width(); ++nX) {
            if (XGetPixel(pImage, nX, nY) == nMagenta) {
                found = area.topLeft() + QPoint(nX, nY);
                break;
            }
        }
    }
    XDestroyImage(pImage);
    return found;
}
