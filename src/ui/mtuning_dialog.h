#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace tarvik {

class HandlingEditor;
class Messages;
class SettingsStore;

// Where the user sets the six values that the batch writes into every vehicle; its OK runs the
// batch.
class MtuningDialog : public QDialog
{
    Q_OBJECT

public:
    MtuningDialog(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                  QWidget *parent);

Q_SIGNALS:
    // The batch as it runs, so the window can show it: before the first vehicle, after each,
    // and after the last one, before the save.
    void batchStarted();
    void vehicleWritten(const QString &status, float progress);
    void vehiclesWritten();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadBoxes();
    void start();

    HandlingEditor &m_editor;
    SettingsStore &m_settings;
    Messages &m_messages;
    QList<QLineEdit *> m_boxes; // by box index
};

} // namespace tarvik
