#pragma once

#include <QComboBox>

namespace tarvik {

// A drop-down list with an editable text field in which only a pick from the list counts:
// typing never adds, completes or picks an entry, and Enter in the text field does nothing. The
// wheel picks only while the list has the keyboard focus, as on Windows: a wheel turned to scroll
// past it must not change a value.
class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    ChoiceBox(const QString &name, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace tarvik
