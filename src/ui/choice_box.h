#pragma once

#include <QComboBox>

namespace tarvik {

// A drop-down list with an editable text field in which only a pick from the list counts:
// typing never adds, completes or picks an entry, and Enter in the text field does nothing.
class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    ChoiceBox(const QString &name, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvik
