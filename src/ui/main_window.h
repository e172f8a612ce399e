#pragma once

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tarvik {

class HandlingEditor;
class Messages;
class SettingsStore;
class MtuningDialog;

// The one window where a vehicle is edited; its controls show and edit the HandlingEditor.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(Messages &messages, SettingsStore &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    HandlingEditor &editor() const { return *m_editor; }
    SettingsStore &settings() const { return m_settings; }
    Messages &messages() const { return m_messages; }

    // Switches on every control that start-up switched off, in the order the open dialog
    // uses once a file is loaded.
    void enableEditingControls();

    // The tab switch: shows the frame whose key the selected tab carries.
    void switchTab();
    void hideAllFrames();

public Q_SLOTS:
    void showOpenDialog();
    void showAboutDialog();
    void showMtuningDialog();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildFrames();
    void buildMenus();
    void startUp();
    void bindEditor();
    void clockTick();
    void search();
    void save();

    Messages &m_messages;
    SettingsStore &m_settings;
    HandlingEditor *m_editor;

    QWidget *m_client = nullptr;
    QLabel *m_image = nullptr;
    QPushButton *m_search = nullptr;
    QLineEdit *m_searchText = nullptr;
    QComboBox *m_vehicles = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_saveButton = nullptr;
    QTabWidget *m_tabStrip = nullptr;
    QList<QGroupBox *> m_frames;      // in tab order
    QList<QComboBox *> m_choiceLists; // in the order of the choice-list table
    QList<QLineEdit *> m_slotBoxes;   // indexed by slot 0 to 31; slot 99 apart
    QLineEdit *m_identifierBox = nullptr;
    QLineEdit *m_textStart = nullptr;
    QLineEdit *m_textEnd = nullptr;
    QProgressBar *m_progress = nullptr;
    QList<QLabel *> m_panels;
    QTimer *m_timer = nullptr;
    QMenu *m_presettings = nullptr;
    QAction *m_multituning = nullptr;
    QPointer<MtuningDialog> m_mtuning;
};

} // namespace tarvik
