#pragma once

#include <QRect>
#include <QString>

// The features of a modal dialog as the old engine read them from showModalDialog's third argument:
// "dialogWidth:400px; dialogHeight=20em; center:yes; resizable:no", features separated by ";", each name
// and value by ":" or "=", in any case of letters, a length in px, em or pt or a bare number (pixels).
// What is missing or not understood takes the old engine's default: 500 by 300 pixels, centred, not
// resizable, with scroll bars, no status bar, a help button.
class CDialogFeatures
{
public:
    static CDialogFeatures Parse(const QString& strFeatures);

    // Where the dialog's page goes on a screen with this available area: the size asked for (at least 100
    // pixels each way, at most the screen), at the place asked for or centred; x and y are those of the
    // window's outer corner, width and height those of its page.
    QRect Place(const QRect& available) const;

    bool IsResizable() const { return m_bResizable; }
    bool HasScrollBars() const { return m_bScroll; }
    bool HasStatusBar() const { return m_bStatus; }
    bool HasHelpButton() const { return m_bHelp; }

    static constexpr int kDefaultWidth = 500;
    static constexpr int kDefaultHeight = 300;
    static constexpr int kMinimumSize = 100;

private:
    int m_nWidth = kDefaultWidth;
    int m_nHeight = kDefaultHeight;
    // -1: not given.
    int m_nLeft = -1;
    int m_nTop = -1;
    bool m_bCenter = true;
    bool m_bResizable = false;
    bool m_bScroll = true;
    bool m_bStatus = false;
    bool m_bHelp = true;
};
