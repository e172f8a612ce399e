/*
 * Draws a sunken, single-line label whose text is shortened to the width at hand. shownText()
 * works out the cut from the current text, font and size each time, so painting and the tool tip
 * agree without any stored state.
 */
#include "status_panel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tarvik {

StatusPanel::StatusPanel(Qt::TextElideMode elide, QWidget *parent)
    : QLabel(parent)
    , m_elide(elide)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Markup in a text is shown, and measured for the cut, as the characters it consists of.
    setTextFormat(Qt::PlainText);
}

QString StatusPanel::shownText() const
{
    return fontMetrics().elidedText(text(), m_elide, textRect().width());
}

QRect StatusPanel::textRect() const
{
    // The same room beside the text as a framed label leaves.
    const int indent = fontMetrics().horizontalAdvance(u'x') / 2;
    return contentsRect().adjusted(indent, 0, -indent, 0);
}

bool StatusPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The tool tip appears only when the cut has changed the text.
        if (shownText() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here, so that QLabel does not show a tool tip of its own.
        return true;
    }
    return QLabel::event(event);
}

void StatusPanel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(), static_cast<int>(alignment().toInt()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace tarvik
