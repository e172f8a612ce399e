#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace tarvik {

class ChoiceBox;
class HandlingEditor;
class Messages;
class MerkmaleDialog;
class MtuningDialog;
class ZusatzDialog;
class SettingsStore;

// The one window where a vehicle is edited; its controls show and edit the HandlingEditor, and
// it keeps what is only shown: the tab strip's state, the status panels and the progress.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Whether the constructor builds every control, or all but those of the four frames that
    // the start does not show: those follow right after the window's first frame is out, and
    // before any input or timer event reaches the window (the program's own start).
    enum class Build { Whole, HiddenFramesAfterFirstFrame };

    MainWindow(Messages &messages, SettingsStore &settings, QWidget *parent = nullptr,
               Build build = Build::Whole);
    ~MainWindow() override;

    // Every control of the window exists.
    bool isComplete() const { return m_complete; }
    // Runs work once every control exists: now, or right after the hidden frames are built.
    void whenComplete(std::function<void()> work);

    // What the window edits; changed only through its controls.
    const HandlingEditor &editor() const { return *m_editor; }

    // Loads a file as the open dialog's OK does: a file named on the command line.
    bool openFile(const QString &directory, const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showOpenDialog();
    void showAboutDialog();
    void showMtuningDialog();
    void showZusatzDialog();
    void showMerkmaleDialog();
    // Switches on every control that start-up switched off, in the order the open dialog
    // uses once a file is loaded.
    void enableEditingControls();
    // The tab switch: shows the frame whose key the selected tab carries.
    void switchTab();
    void hideAllFrames();
    void buildWindow();
    void buildSearchAndFileControls();
    void buildTabStrip();
    // The frames of the given tabs with their fields, every frame by default.
    void buildFrames(bool shownAtStart = true, bool hiddenAtStart = true);
    // The four frames not shown at start, and what follows on them; then the work waiting for
    // them. Once only.
    void completeWindow();
    void buildHiddenBoxes();
    void buildBars();
    void buildMenus();
    void buildKeys();
    // The next tab, or the one before, round the strip; nothing while the strip is off.
    void stepTab(int step);
    void orderTabStops();
    void startUp();
    // What follows a load, from the open dialog or from openFile().
    void fileOpened(const QString &path);
    void bindEditor();
    // A field's box takes what is typed into it into its slot.
    void bindSlotBox(int slot);
    // A choice list's entries, and its start text.
    void fillChoiceList(int list);
    void showLineRange();
    void clockTick();
    void search();
    // A pick in the vehicle list, by click, key or wheel: asked about unsaved values first.
    void vehiclePicked(int index);
    // The mark of a value the game would read otherwise, on the box that shows the slot.
    void markSlot(int slot);
    // The vehicle list of the file loaded, with nothing picked.
    void fillVehicleList();
    // A choice list's entry, text and mark as the editor holds them.
    void showChoice(int list);
    // The fields and presets take input only while a vehicle's line is shown.
    void enableFields();
    // The quiet mark of a field whose value differs from the original's.
    void markOriginal(int slot);
    void setStatus(const QString &text);
    void setProgress(float value);

    Messages &m_messages;
    SettingsStore &m_settings;
    HandlingEditor *m_editor;

    QWidget *m_client = nullptr;
    QLabel *m_image = nullptr;
    QPushButton *m_search = nullptr;
    QLineEdit *m_searchText = nullptr;
    ChoiceBox *m_vehicles = nullptr;
    QString m_vehiclesText; // what the vehicle list shows while no entry is picked
    bool m_fileLoaded = false;
    int m_typedList = -1; // the choice list whose field is being typed into
    QPushButton *m_load = nullptr;
    QPushButton *m_saveButton = nullptr;
    QTabWidget *m_tabStrip = nullptr;
    QList<QGroupBox *> m_frames;      // in tab order
    QList<ChoiceBox *> m_choiceLists; // in the order of the choice-list table
    QList<QLineEdit *> m_slotBoxes;   // indexed by slot 0 to 31; slot 99 apart
    QList<QWidget *> m_fieldEditors;  // the box or choice list of each field, in table order
    QLineEdit *m_identifierBox = nullptr;
    QLineEdit *m_textStart = nullptr;
    QLineEdit *m_textEnd = nullptr;
    QProgressBar *m_progress = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
    QString m_statusBeforeBatch;
    QTimer *m_timer = nullptr;
    QMenu *m_presettings = nullptr;
    QAction *m_multituning = nullptr;
    QPointer<MtuningDialog> m_mtuning;
    QAction *m_zusatzdaten = nullptr;
    QPointer<ZusatzDialog> m_zusatz;
    QList<QAction *> m_presetActions;
    QAction *m_original = nullptr;
    QAction *m_merkmale = nullptr;
    QPointer<MerkmaleDialog> m_merkmaleDialog;
    bool m_complete = true;
    std::function<void()> m_whenComplete;
    // Until the window is complete: what completes it right after its first frame, or before the
    // first input or timer event that would reach it.
    QPointer<QObject> m_completion;
};

} // namespace tarvik
