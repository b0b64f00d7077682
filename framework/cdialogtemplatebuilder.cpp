/*
 * Builds a dialog's widgets from its template in one pass, then links labels to edit boxes in a
 * second. The dialog's font comes first, because every size and position is measured with it. The
 * dialog owns the widgets as their parent; the returned list only points to them, in template
 * order.
 */
#include "framework/cdialogtemplatebuilder.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QWidget* MakeControl(const DLGITEMTEMPLATE& item, QDialog* pDialog)
{
    const QString strText = QString::fromUtf16(item.pszText);
    switch (item.controlClass) {
    case EDlgControlClass::Button: {
        auto* pButton = new QPushButton(strText, pDialog);
        pButton->setAutoDefault(true);
        pButton->setDefault(item.style & BS_DEFPUSHBUTTON);
        return pButton;
    }
    case EDlgControlClass::Edit: {
        auto* pEdit = new QLineEdit(strText, pDialog);
        pEdit->setFrame(item.style & WS_BORDER);
        return pEdit;
    }
    case EDlgControlClass::Static: {
        auto* pLabel = new QLabel(strText, pDialog);
        // Ampersands are shown as they are; no mnemonic is made from them.
        pLabel->setTextFormat(Qt::PlainText);
        return pLabel;
    }
    }
    return nullptr;
}

// The static text that names an edit box stands on its line, to its left, the nearest such: a screen reader
// reads it as the box's name through the label's buddy, wherever the two stand in the template's order.
void SetLabelBuddies(const QList<CDialogTemplateBuilder::Control>& controls)
{
    for (const CDialogTemplateBuilder::Control& edit : controls) {
        if (!qobject_cast<QLineEdit*>(edit.pWidget))
            continue;
        const QRect editRect = edit.pWidget->geometry();
        QLabel* pNearest = nullptr;
        for (const CDialogTemplateBuilder::Control& label : controls) {
            auto* pLabel = qobject_cast<QLabel*>(label.pWidget);
            const QRect labelRect = label.pWidget->geometry();
            const int nMiddle = labelRect.center().y();
            // A label qualifies when its vertical middle lies within the edit box's height. With
            // the box starting at 60 and labels ending at 30 and 55, the second wins; on a tie the
            // earlier one stays.
            if (pLabel && labelRect.right() < editRect.left() && nMiddle >= editRect.top()
                && nMiddle <= editRect.bottom()
                && (!pNearest || labelRect.right() > pNearest->geometry().right()))
                pNearest = pLabel;
        }
        if (pNearest)
            pNearest->setBuddy(edit.pWidget);
    }
}

} // namespace

QRect CDialogTemplateBuilder::MapDialogRect(const QWidget* pDialog, short x, short y, short cx, short cy)
{
    const QFontMetrics metrics(pDialog->font());
    static const QString strAverage = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it: an advance of 390 gives 15, then 8.
    const int nBaseX = (metrics.horizontalAdvance(strAverage) / 26 + 1) / 2;
    const int nBaseY = metrics.height();
    // Multiplying before dividing keeps the precision: with a base width of 8, 7 units are 56 / 4
    // = 14 pixels.
    return QRect(x * nBaseX / 4, y * nBaseY / 8, cx * nBaseX / 4, cy * nBaseY / 8);
}

QList<CDialogTemplateBuilder::Control> CDialogTemplateBuilder::Build(QDialog* pDialog) const
{
    pDialog->setWindowTitle(QString::fromUtf16(m_template.pszCaption));
    QFont font(QString::fromUtf16(m_template.pszFaceName));
    font.setPointSize(m_template.nPointSize);
    pDialog->setFont(font);
    pDialog->setFixedSize(MapDialogRect(pDialog, 0, 0, m_template.cx, m_template.cy).size());

    QList<Control> controls;
    QWidget* pPreviousTabStop = nullptr;
    for (const DLGITEMTEMPLATE& item : m_template.items) {
        QWidget* pWidget = MakeControl(item, pDialog);
        pWidget->setGeometry(MapDialogRect(pDialog, item.x, item.y, item.cx, item.cy));
        if (item.style & WS_TABSTOP) {
            pWidget->setFocusPolicy(Qt::StrongFocus);
            if (pPreviousTabStop)
                QWidget::setTabOrder(pPreviousTabStop, pWidget);
            pPreviousTabStop = pWidget;
        } else {
            // Qt's buttons and edit boxes accept focus by default; clearing it also makes
            // CDialog::GotoFirstTabStop pass over this control.
            pWidget->setFocusPolicy(Qt::NoFocus);
        }
        controls.append({item.nID, pWidget});
    }
    // Needs the whole list with its geometry set, since a label may come after its edit box in the
    // template.
    SetLabelBuddies(controls);
    return controls;
}
