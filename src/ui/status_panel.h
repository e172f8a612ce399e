#pragma once

#include <QLabel>

namespace tarvik {

// A panel of the status bar: one line that keeps its width whatever it shows. A text too long for
// it is cut where elide says, and the whole text is its tool tip.
class StatusPanel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    StatusPanel(Qt::TextElideMode elide, QWidget *parent);

    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;

    Qt::TextElideMode m_elide;
};

} // namespace tarvik
