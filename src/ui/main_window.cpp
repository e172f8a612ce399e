#include "main_window.h"

#include "about_dialog.h"
#include "choice_box.h"
#include "document/handling_editor.h"
#include "edit_window.h"
#include "logo.h"
#include "look.h"
#include "main_window_layout.h"
#include "merkmale_dialog.h"
#include "mtuning_dialog.h"
#include "number_mark.h"
#include "open_dialog.h"
#include "open_file.h"
#include "program_font.h"
#include "program_icon.h"
#include "screen_keeper.h"
#include "screen_reader_name.h"
#include "status_panel.h"
#include "tuning/presets.h"
#include "twips.h"
#include "zusatz_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QWindow>

namespace tarvik {

namespace {

QLineEdit *hiddenBox(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->hide();
    return box;
}

QString slotName(int slot)
{
    return QStringLiteral("Text(%1)").arg(slot);
}

// The user's own way of writing a time, without the zone that some long formats add.
QString timeOfDay()
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return locale.toString(QTime::currentTime(), format.trimmed());
}

// The frame the tab selected at start shows; the other four may wait for the first frame.
constexpr int ShownAtStart = fields::EngineTab;

// Completes a window built without its hidden frames: posted when its first expose arrives,
// which it handles by painting and flushing its first frame before the event loop goes on; and
// at once, before it is delivered, on any input event or any timer event for the window or what
// it holds, should one come first. A filter on the application sees them all: a key reaches a
// shortcut before the window sees it.
class Completion : public QObject
{
public:
    Completion(QWidget &window, std::function<void()> complete)
        : QObject(&window)
        , m_window(window)
        , m_complete(std::move(complete))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose) {
            const QWindow *handle = m_window.windowHandle();
            if (!m_posted && watched == handle && handle->isExposed()) {
                m_posted = true;
                QMetaObject::invokeMethod(this, m_complete, Qt::QueuedConnection);
            }
        } else if ((event->isInputEvent() || type == QEvent::Shortcut || type == QEvent::Timer
                    || type == QEvent::InputMethod || type == QEvent::DragEnter
                    || type == QEvent::DragMove || type == QEvent::Drop)
                   && reaches(watched)) {
            m_complete();
        }
        return false;
    }

private:
    bool reaches(const QObject *watched) const
    {
        if (watched == m_window.windowHandle())
            return true;
        for (const QObject *object = watched; object; object = object->parent()) {
            if (object == &m_window)
                return true;
        }
        return false;
    }

    QWidget &m_window;
    std::function<void()> m_complete;
    bool m_posted = false;
};

} // namespace

MainWindow::MainWindow(Messages &messages, SettingsStore &settings, QWidget *parent, Build build)
    : QMainWindow(withProgramFont(parent), Qt::Window | Qt::CustomizeWindowHint
                                               | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                               | Qt::WindowSystemMenuHint
                                               | Qt::MSWindowsFixedSizeDialogHint)
    , m_messages(messages)
    , m_settings(settings)
    , m_editor(new HandlingEditor(messages, this))
    , m_complete(build == Build::Whole)
{
    setObjectName(QStringLiteral("main"));
    // "[*]" is where Qt shows the marker of unsaved changes.
    setWindowTitle(
        QStringLiteral("Tarvik - Handling-Editor für GTA Vice City, vom Tarvik-Team[*]"));
    setWindowIcon(programIcon());
    useProgramFont(this);

    buildWindow();
    buildMenus();
    buildKeys();
    bindEditor();
    startUp();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::clockTick);
    m_timer->start();

    // Its fixed size, or what a small or highly scaled screen has room for, the rest scrolling.
    ScreenKeeper::keepScrolling(*this, *m_client);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    if (!m_complete)
        m_completion = new Completion(*this, [this] { completeWindow(); });
}

MainWindow::~MainWindow()
{
    // Closing the window takes the focus from a list's field after the members are gone.
    for (ChoiceBox *combo : std::as_const(m_choiceLists)) {
        if (combo)
            combo->lineEdit()->disconnect(this);
    }
}

void MainWindow::whenComplete(std::function<void()> work)
{
    if (m_complete) {
        work();
        return;
    }
    if (m_whenComplete) {
        work = [first = std::move(m_whenComplete), then = std::move(work)] {
            first();
            then();
        };
    }
    m_whenComplete = std::move(work);
}

void MainWindow::completeWindow()
{
    if (m_complete)
        return;
    m_complete = true;
    if (m_completion) {
        QCoreApplication::instance()->removeEventFilter(m_completion);
        m_completion->deleteLater();
    }
    buildFrames(false, true);
    // In the place among the controls that they have in a window built whole, behind the tab
    // strip and in front of the hidden boxes, and polished as the window's first show polished
    // its other controls, shown or not.
    for (int t = 0; t < static_cast<int>(fields::tabs.size()); ++t) {
        if (t == ShownAtStart)
            continue;
        m_frames[t]->stackUnder(m_identifierBox);
        m_frames[t]->ensurePolished();
    }
    for (const fields::Field &field : fields::table) {
        if (field.tab != ShownAtStart)
            bindSlotBox(field.slot);
    }
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        if (fields::fieldForSlot(fields::choiceLists[static_cast<std::size_t>(list)].codeSlot)->tab
            != ShownAtStart)
            fillChoiceList(list);
    }
    orderTabStops();
    switchTab();
    enableFields();
    if (m_whenComplete)
        std::exchange(m_whenComplete, nullptr)();
}

void MainWindow::buildWindow()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(twipsSize(layout::ClientWidth, layout::ClientHeight));
    look::paintBackground(m_client);
    setCentralWidget(m_client);

    m_image = new QLabel(m_client);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(twipsRect(layout::Image));
    m_image->setAccessibleName(QStringLiteral("GTA Vice City Logo"));

    buildSearchAndFileControls();
    buildTabStrip();
    buildFrames(true, m_complete);
    buildHiddenBoxes();
    buildBars();
    orderTabStops();
    m_image->lower();
}

void MainWindow::buildSearchAndFileControls()
{
    m_search = new QPushButton(QStringLiteral("Suche nach"), m_client);
    m_search->setObjectName(QStringLiteral("btn_search"));
    m_search->setGeometry(twipsRect(layout::SearchButton));
    connect(m_search, &QPushButton::clicked, this, &MainWindow::search);

    // A placeholder that users know to type over; it is a text, not a hint, and a search for it
    // finds nothing.
    m_searchText = new QLineEdit(QStringLiteral("AUTONAME"), m_client);
    m_searchText->setObjectName(QStringLiteral("Text1"));
    m_searchText->setGeometry(twipsRect(layout::SearchText));
    m_searchText->setAccessibleName(m_search->text());

    m_vehicles = new ChoiceBox(QStringLiteral("Combo1"), m_client);
    m_vehicles->setGeometry(twipsRect(layout::VehicleList));
    nameForScreenReaders(*m_vehicles, QStringLiteral("Fahrzeug"));
    connect(m_vehicles, &QComboBox::activated, this, &MainWindow::vehiclePicked);
    connect(m_vehicles->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_vehiclesText = text; });

    m_load = new QPushButton(QStringLiteral("load handling.cfg"), m_client);
    m_load->setObjectName(QStringLiteral("Command1"));
    m_load->setGeometry(twipsRect(layout::LoadButton));
    m_load->setFont(look::buttonFont());
    connect(m_load, &QPushButton::clicked, this, &MainWindow::showOpenDialog);

    m_saveButton = new QPushButton(QStringLiteral("save changes"), m_client);
    m_saveButton->setObjectName(QStringLiteral("Command2"));
    m_saveButton->setGeometry(twipsRect(layout::SaveButton));
    m_saveButton->setFont(look::buttonFont());
    connect(m_saveButton, &QPushButton::clicked, m_editor, &HandlingEditor::saveChanges);

    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_search, m_searchText, m_vehicles, m_load, m_saveButton})
        look::paintPink(widget);
}

void MainWindow::buildTabStrip()
{
    m_tabStrip = new QTabWidget(m_client);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setGeometry(twipsRect(layout::TabStrip));
    for (const fields::Tab &tab : fields::tabs) {
        const int index = m_tabStrip->addTab(new QWidget, tab.caption.toString());
        m_tabStrip->tabBar()->setTabData(index, tab.key.toString());
    }
    m_tabStrip->setCurrentIndex(0);
    look::useSystemColours(m_tabStrip);
    // All five tabs must fit the strip's width, as they do with the classic narrow tabs.
    m_tabStrip->setUsesScrollButtons(false);
    m_tabStrip->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    connect(m_tabStrip, &QTabWidget::currentChanged, this, &MainWindow::switchTab);
}

void MainWindow::buildFrames(bool shownAtStart, bool hiddenAtStart)
{
    const auto builds = [&](int tab) { return tab == ShownAtStart ? shownAtStart : hiddenAtStart; };
    if (m_frames.isEmpty()) {
        m_slotBoxes.fill(nullptr, CarRecord::ValueCount);
        m_frames.fill(nullptr, static_cast<qsizetype>(fields::tabs.size()));
        m_choiceLists.fill(nullptr, static_cast<qsizetype>(fields::choiceLists.size()));
    }
    for (std::size_t t = 0; t < fields::tabs.size(); ++t) {
        if (!builds(static_cast<int>(t)))
            continue;
        auto *frame = new QGroupBox(fields::tabs[t].caption.toString(), m_client);
        frame->setObjectName(fields::tabs[t].key.toString());
        frame->setGeometry(twipsRect(layout::FrameLeft, layout::FrameTop, layout::FrameWidth,
                                     layout::frames[t].height));
        look::useSystemColours(frame);
        m_frames[static_cast<qsizetype>(t)] = frame;
    }

    for (const fields::Field &field : fields::table) {
        if (!builds(field.tab))
            continue;
        const layout::FrameLayout &frameLayout =
            layout::frames[static_cast<std::size_t>(field.tab)];
        QGroupBox *frame = m_frames[field.tab];
        const int top = layout::RowPitch * field.row;

        auto *caption = new QLabel(field.caption.toString(), frame);
        caption->setGeometry(
            twipsRect(layout::CaptionLeft, top, layout::labelWidth(field), layout::CaptionHeight));

        int hintLeft = layout::HintLeft;
        int hintWidth = frameLayout.hintWidths[static_cast<std::size_t>(field.row - 1)];
        if (hintWidth == 0)
            hintWidth = layout::HintWidth;
        auto *box = new QLineEdit(m_editor->slot(field.slot), frame);
        box->setObjectName(slotName(field.slot));
        m_slotBoxes[field.slot] = box;
        if (field.choiceList == fields::NoChoiceList) {
            box->setGeometry(twipsRect(layout::BoxLeft, top, layout::BoxWidth, layout::BoxHeight));
        } else {
            box->setGeometry(
                twipsRect(layout::CodeBoxLeft, top, layout::BoxWidth, layout::BoxHeight));
            box->hide();
            const auto &list = fields::choiceLists[static_cast<std::size_t>(field.choiceList)];
            auto *combo = new ChoiceBox(list.name.toString(), frame);
            combo->setGeometry(
                twipsRect(layout::BoxLeft, top, frameLayout.choiceWidth, layout::ChoiceHeight));
            const int listIndex = field.choiceList;
            connect(combo, &QComboBox::activated, m_editor,
                    [this, listIndex](int position) { m_editor->pickChoice(listIndex, position); });
            connect(combo->lineEdit(), &QLineEdit::textEdited, m_editor,
                    [this, listIndex](const QString &text) {
                        m_typedList = listIndex;
                        m_editor->typeChoice(listIndex, text);
                        m_typedList = fields::NoChoiceList;
                    });
            // Once typing is done the field shows the entry that was typed as it is spelt.
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, listIndex] {
                m_editor->finishTyping(listIndex);
                showChoice(listIndex);
            });
            m_choiceLists[listIndex] = combo;
            hintLeft = frameLayout.choiceHintLeft;
            hintWidth = frameLayout.choiceHintWidth;
        }
        auto *hint = new QLabel(field.hint.toString(), frame);
        hint->setGeometry(twipsRect(hintLeft, top, hintWidth, layout::HintHeight));

        // Without these a screen reader names every box after its frame.
        QWidget *editor = field.choiceList == fields::NoChoiceList
                              ? static_cast<QWidget *>(box)
                              : m_choiceLists[field.choiceList];
        for (QWidget *named : {static_cast<QWidget *>(box), editor}) {
            named->setAccessibleName(caption->text());
            named->setAccessibleDescription(hint->text());
        }
        caption->setBuddy(editor);
        m_fieldEditors.append(editor);
    }
}

void MainWindow::orderTabStops()
{
    // As the controls lie on the screen: the search, the vehicle list, the two big buttons, the
    // tab strip, then the fields of the frame on show from top to bottom; the hidden frames'
    // fields are passed over.
    QList<QWidget *> order{m_search, m_searchText, m_vehicles, m_load, m_saveButton, m_tabStrip};
    order.append(m_fieldEditors);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::buildHiddenBoxes()
{
    m_identifierBox =
        hiddenBox(m_client, slotName(CarRecord::IdentifierSlot),
                  m_editor->slot(CarRecord::IdentifierSlot), twipsRect(layout::IdentifierBox));
    m_identifierBox->setFrame(false);
    m_slotBoxes[slots::Flags] =
        hiddenBox(m_client, slotName(slots::Flags), m_editor->slot(slots::Flags),
                  twipsRect(layout::FlagsBox));
    // They only show the range: the editor keeps it.
    m_textStart = hiddenBox(m_client, QStringLiteral("text_start"), QString(),
                            twipsRect(layout::TextStartBox));
    m_textEnd =
        hiddenBox(m_client, QStringLiteral("text_end"), QString(), twipsRect(layout::TextEndBox));
    showLineRange();
}

void MainWindow::buildBars()
{
    m_progress = new QProgressBar(m_client);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(twipsRect(layout::ProgressBar));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Fortschritt"));
    look::useSystemColours(m_progress);

    m_statusBar = new QStatusBar(m_client);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setGeometry(
        twipsRect(0, layout::StatusBarTop, layout::ClientWidth, layout::StatusBarHeight));
    m_statusBar->setSizeGripEnabled(false);
    look::useSystemColours(m_statusBar);
    // Placed by hand, not by the bar's layout: that one grows a panel with its text and adds room
    // above the panels that the bar's height does not have at every scale. Panel "stat" first,
    // cut in the middle so a path keeps its drive and its file; then the vehicle, cut at its
    // start so the identifier stays whole; then the time.
    const int height = layout::StatusBarHeight - layout::StatusPanelTop;
    const int fixedLeft =
        layout::ClientWidth - 2 * layout::StatusPanelWidth - layout::StatusPanelGap;
    const std::array<std::pair<Qt::TextElideMode, QRect>, 3> panels{{
        {Qt::ElideMiddle,
         twipsRect(0, layout::StatusPanelTop, fixedLeft - layout::StatusPanelGap, height)},
        {Qt::ElideLeft,
         twipsRect(fixedLeft, layout::StatusPanelTop, layout::StatusPanelWidth, height)},
        {Qt::ElideRight, twipsRect(layout::ClientWidth - layout::StatusPanelWidth,
                                   layout::StatusPanelTop, layout::StatusPanelWidth, height)},
    }};
    for (const auto &[elide, place] : panels) {
        auto *panel = new StatusPanel(elide, m_statusBar);
        panel->setGeometry(place);
        m_panels.append(panel);
    }
    m_panels[0]->setObjectName(QStringLiteral("stat"));
}

void MainWindow::buildMenus()
{
    m_presettings = menuBar()->addMenu(QStringLiteral("Voreinstellungen"));
    m_presettings->setObjectName(QStringLiteral("presettings"));
    useProgramFont(m_presettings);
    for (const presets::Preset &preset : presets::table) {
        QAction *action = m_presettings->addAction(preset.caption.toString());
        action->setObjectName(preset.name.toString());
        connect(action, &QAction::triggered, this,
                [this, &preset] { presets::apply(*m_editor, preset); });
        m_presetActions.append(action);
    }
    // The way back, apart from the presets; off, with the reason as its tool tip, where the
    // original has no line of the vehicle.
    m_presettings->addSeparator();
    m_original = m_presettings->addAction(QStringLiteral("Original"));
    m_original->setObjectName(QStringLiteral("original"));
    m_original->setEnabled(false);
    m_presettings->setToolTipsVisible(true);
    connect(m_original, &QAction::triggered, m_editor, &HandlingEditor::restoreOriginal);

    m_multituning = menuBar()->addAction(QStringLiteral("Multituning"));
    m_multituning->setObjectName(QStringLiteral("multituning"));
    connect(m_multituning, &QAction::triggered, this, &MainWindow::showMtuningDialog);

    // On while the vehicle located last has a boat, bike or flying line.
    m_zusatzdaten = menuBar()->addAction(QStringLiteral("Zusatzdaten"));
    m_zusatzdaten->setObjectName(QStringLiteral("zusatzdaten"));
    m_zusatzdaten->setEnabled(false);
    connect(m_zusatzdaten, &QAction::triggered, this, &MainWindow::showZusatzDialog);

    // On while a vehicle's line is shown.
    m_merkmale = menuBar()->addAction(QStringLiteral("Merkmale"));
    m_merkmale->setObjectName(QStringLiteral("merkmale"));
    m_merkmale->setEnabled(false);
    connect(m_merkmale, &QAction::triggered, this, &MainWindow::showMerkmaleDialog);

    QMenu *info = menuBar()->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("info"));
    useProgramFont(info);
    QAction *about = info->addAction(QStringLiteral("über Tarvik"));
    about->setObjectName(QStringLiteral("tarvik_info"));
    connect(about, &QAction::triggered, this, &MainWindow::showAboutDialog);
}

void MainWindow::buildKeys()
{
    // The keys act as the controls do, and not while those are off.
    connect(m_searchText, &QLineEdit::returnPressed, m_search, &QPushButton::click);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, m_saveButton,
            &QPushButton::click);
    // From every control of the window, as in every window with tabs: the fields do not lie on
    // the tab strip, which would take these keys only from its own bar.
    const std::array<std::pair<QKeyCombination, int>, 4> tabKeys{{
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    }};
    for (const auto &[key, step] : tabKeys) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                [this, step = step] { stepTab(step); });
    }
}

void MainWindow::stepTab(int step)
{
    if (!m_tabStrip->isEnabled())
        return;
    const int count = m_tabStrip->count();
    m_tabStrip->setCurrentIndex((m_tabStrip->currentIndex() + step + count) % count);
}

void MainWindow::bindEditor()
{
    connect(m_editor, &HandlingEditor::slotChanged, this, [this](int index, const QString &text) {
        QLineEdit *box = index == CarRecord::IdentifierSlot ? m_identifierBox : m_slotBoxes[index];
        // A box of a frame still to be built takes the slot's text when it is made.
        if (!box)
            return;
        if (box->text() != text)
            box->setText(text);
        markSlot(index);
        markOriginal(index);
    });
    connect(m_editor, &HandlingEditor::modifiedChanged, this, &QWidget::setWindowModified);
    for (int slot = 0; slot < CarRecord::ValueCount; ++slot) {
        if (m_slotBoxes[slot])
            bindSlotBox(slot);
    }

    connect(m_editor, &HandlingEditor::lineRangeChanged, this, &MainWindow::showLineRange);
    connect(m_editor, &HandlingEditor::choicePositionChanged, this,
            [this](int list, int) { showChoice(list); });
    connect(m_editor, &HandlingEditor::vehicleListChanged, this, &MainWindow::fillVehicleList);
    connect(m_editor, &HandlingEditor::vehicleIndexChanged, this, [this](int index) {
        m_vehicles->setCurrentIndex(index);
        if (index == HandlingEditor::NoPosition)
            m_vehicles->setEditText(m_vehiclesText);
    });
    connect(m_editor, &HandlingEditor::searched, m_tabStrip, &QWidget::setEnabled);
    connect(m_editor, &HandlingEditor::shownChanged, this, &MainWindow::enableFields);
    connect(m_editor, &HandlingEditor::extraLinesChanged, this,
            [this] { m_zusatzdaten->setEnabled(m_editor->extra().hasAny()); });
}

void MainWindow::bindSlotBox(int slot)
{
    connect(m_slotBoxes[slot], &QLineEdit::textEdited, m_editor,
            [this, slot](const QString &text) { m_editor->setSlot(slot, text); });
}

void MainWindow::fillChoiceList(int list)
{
    ChoiceBox *combo = m_choiceLists[list];
    for (const fields::ChoiceEntry &entry :
         fields::choiceLists[static_cast<std::size_t>(list)].entries)
        combo->addItem(entry.text.toString());
    combo->setCurrentIndex(-1);
    // The same start text as the slots: a list that shows "empty" has read no code yet.
    combo->setEditText(QStringLiteral("empty"));
}

void MainWindow::startUp()
{
    m_presettings->menuAction()->setEnabled(false);
    m_multituning->setEnabled(false);
    m_vehicles->setEnabled(false);
    m_searchText->setEnabled(false);
    m_search->setEnabled(false);
    m_saveButton->setEnabled(false);

    hideAllFrames();
    for (int t : layout::HideOrder) {
        if (m_frames[t])
            m_frames[t]->setEnabled(false);
    }

    m_tabStrip->setEnabled(false);

    setStatus(QStringLiteral("No file loaded"));
    m_panels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list) {
        if (m_choiceLists[list])
            fillChoiceList(list);
    }
    fillVehicleList();

    switchTab();
    m_image->setPixmap(logoPixmap(m_image->contentsRect().size(), m_image->devicePixelRatio()));
}

void MainWindow::fillVehicleList()
{
    m_vehicles->clear();
    m_vehicles->addItems(m_editor->vehicleList());
    m_vehicles->setCurrentIndex(m_editor->vehicleIndex());
    m_vehiclesText = QStringLiteral("bitte wähle ein Auto...");
    if (m_editor->vehicleIndex() == HandlingEditor::NoPosition)
        m_vehicles->setEditText(m_vehiclesText);
}

void MainWindow::showChoice(int list)
{
    ChoiceBox *combo = m_choiceLists[list];
    if (!combo)
        return;
    const int position = m_editor->choicePosition(list);
    // While the user types, the field keeps what is typed and where the cursor stands: setting
    // the position alone would put the entry's text over it.
    QLineEdit *field = combo->lineEdit();
    const bool typing = list == m_typedList;
    const QString typed = field->text();
    const int cursor = field->cursorPosition();
    if (combo->currentIndex() != position)
        combo->setCurrentIndex(position);
    if (typing) {
        if (field->text() != typed)
            field->setText(typed);
        field->setCursorPosition(cursor);
    } else if (combo->currentText() != m_editor->choiceText(list)) {
        combo->setEditText(m_editor->choiceText(list));
    }
    markWithHint(combo, m_editor->choiceHint(list));
}

void MainWindow::enableFields()
{
    // Fields without a vehicle of this file would take values that no save could write.
    const bool editable = m_fileLoaded && m_editor->rangeFits();
    for (int t : layout::HideOrder) {
        if (m_frames[t])
            m_frames[t]->setEnabled(editable);
    }
    for (QAction *preset : std::as_const(m_presetActions))
        preset->setEnabled(editable);
    m_merkmale->setEnabled(editable);
    const HandlingEditor::Original &original = m_editor->original();
    m_original->setEnabled(editable && original.found);
    m_original->setToolTip(original.found ? QStringLiteral("Die Werte aus %1").arg(original.source)
                                          : original.why);
    for (const fields::Field &field : fields::table)
        markOriginal(field.slot);
}

void MainWindow::markOriginal(int slot)
{
    const fields::Field *field = fields::fieldForSlot(slot);
    if (!field)
        return;
    const HandlingEditor::Original &original = m_editor->original();
    const QString &was = original.values[static_cast<std::size_t>(slot)];
    const bool differs = original.found && m_editor->slot(slot) != was;
    // The fields of a frame not built yet get their marks when it is.
    if (field->choiceList == fields::NoChoiceList) {
        if (m_slotBoxes[slot])
            tarvik::markOriginal(m_slotBoxes[slot], differs ? was : QString());
        return;
    }
    if (!m_choiceLists[field->choiceList])
        return;
    // A list names the entry, where the code is one.
    const auto &list = fields::choiceLists[static_cast<std::size_t>(field->choiceList)];
    QString shown = was;
    if (const auto position = fields::positionForCode(field->choiceList, was))
        shown = QStringLiteral("%1 (%2)").arg(
            list.entries[static_cast<std::size_t>(*position)].text, was);
    tarvik::markOriginal(m_choiceLists[field->choiceList], differs ? shown : QString());
}

void MainWindow::hideAllFrames()
{
    for (int t : layout::HideOrder) {
        if (m_frames[t])
            m_frames[t]->hide();
    }
}

void MainWindow::switchTab()
{
    const int selected = m_tabStrip->currentIndex();
    for (int t : layout::SwitchOrder) {
        if (m_tabStrip->tabBar()->tabData(selected).toString() == fields::tabs[t].key) {
            hideAllFrames();
            if (m_frames[t])
                m_frames[t]->show();
        }
    }
}

void MainWindow::enableEditingControls()
{
    m_fileLoaded = true;
    m_tabStrip->setEnabled(m_editor->rangeFits());
    enableFields();
    m_presettings->menuAction()->setEnabled(true);
    m_multituning->setEnabled(true);
    m_vehicles->setEnabled(true);
    m_searchText->setEnabled(true);
    m_search->setEnabled(true);
    m_saveButton->setEnabled(true);
}

bool MainWindow::openFile(const QString &directory, const QString &fileName)
{
    // The fields it fills are all there first.
    completeWindow();
    return openHandlingFile(*m_editor, m_settings, m_messages, directory, fileName,
                            [this](const QString &path) { fileOpened(path); });
}

void MainWindow::fileOpened(const QString &path)
{
    enableEditingControls();
    setStatus(path);
}

void MainWindow::showLineRange()
{
    // Before the first location the boxes show their own default name, as they always have.
    const std::optional<LineRange> &range = m_editor->lineRange();
    m_textStart->setText(range ? QString::number(range->start) : QStringLiteral("Text1"));
    m_textEnd->setText(range ? QString::number(range->end) : QStringLiteral("Text1"));
}

void MainWindow::clockTick()
{
    m_panels[2]->setText(timeOfDay());
    m_panels[1]->setText(QStringLiteral("du modifizierst: ") + m_identifierBox->text());
}

void MainWindow::search()
{
    if (!m_editor->settleUnsaved(HandlingEditor::Replacing::Values))
        return;
    m_editor->getCarSuper(m_searchText->text().toUpper(), HandlingEditor::LineTokens);
}

void MainWindow::vehiclePicked(int index)
{
    if (!m_editor->settleUnsaved(HandlingEditor::Replacing::Values)) {
        // The list shows again what it showed before the pick, and nothing is located.
        const int shown = m_editor->vehicleIndex();
        m_vehicles->setCurrentIndex(shown);
        if (shown == HandlingEditor::NoPosition)
            m_vehicles->setEditText(m_vehiclesText);
        return;
    }
    m_editor->pickVehicle(index);
}

void MainWindow::markSlot(int slot)
{
    const fields::Field *field = fields::fieldForSlot(slot);
    // A choice list has a mark of its own, which follows its code.
    if (!field || field->choiceList != fields::NoChoiceList || field->number == fields::Number::None
        || !m_slotBoxes[slot])
        return;
    markMisread(m_slotBoxes[slot], m_editor->slot(slot), field->number);
}

// The batch never returns to the event loop, so what it shows is painted at once.
void MainWindow::setStatus(const QString &text)
{
    m_panels[0]->setText(text);
    m_panels[0]->repaint();
}

void MainWindow::setProgress(float value)
{
    m_progress->setValue(static_cast<int>(value));
    m_progress->repaint();
}

void MainWindow::showOpenDialog()
{
    setEnabled(false);
    auto *dialog = new OpenDialog(*m_editor, m_settings, m_messages, *this);
    connect(dialog, &OpenDialog::fileLoaded, this, &MainWindow::fileOpened);
    connect(dialog, &OwnedDialog::closed, this, [this] {
        show();
        setEnabled(true);
        activateWindow();
    });
    dialog->show();
}

void MainWindow::showAboutDialog()
{
    auto *dialog = new AboutDialog(*this);
    // Only enabled again, neither shown nor focused.
    connect(dialog, &OwnedDialog::closed, this, [this] { setEnabled(true); });
    dialog->show();
    setEnabled(false);
}

void MainWindow::showMtuningDialog()
{
    if (!m_mtuning) {
        m_mtuning = new MtuningDialog(*m_editor, m_settings, m_messages, this);
        connect(m_mtuning, &MtuningDialog::batchStarted, this,
                [this] { m_statusBeforeBatch = m_panels[0]->text(); });
        connect(m_mtuning, &MtuningDialog::vehicleWritten, this,
                [this](const QString &status, float progress) {
                    setProgress(progress);
                    setStatus(status);
                });
        connect(m_mtuning, &MtuningDialog::vehiclesWritten, this,
                [this] { setStatus(m_statusBeforeBatch); });
        m_mtuning->show();
    }
    m_mtuning->raise();
    m_mtuning->activateWindow();
}

void MainWindow::showZusatzDialog()
{
    if (!m_zusatz) {
        m_zusatz = new ZusatzDialog(*m_editor, this);
        makeEditWindow(*m_zusatz, *m_saveButton);
        m_zusatz->show();
    }
    m_zusatz->raise();
    m_zusatz->activateWindow();
}

void MainWindow::showMerkmaleDialog()
{
    if (!m_merkmaleDialog) {
        m_merkmaleDialog = new MerkmaleDialog(*m_editor, this);
        makeEditWindow(*m_merkmaleDialog, *m_saveButton);
        m_merkmaleDialog->show();
    }
    m_merkmaleDialog->raise();
    m_merkmaleDialog->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_editor->settleUnsaved(HandlingEditor::Replacing::Text)) {
        event->ignore();
        return;
    }
    // The batch must never run against a window that is gone.
    if (m_mtuning)
        m_mtuning->close();
    if (m_zusatz)
        m_zusatz->close();
    if (m_merkmaleDialog)
        m_merkmaleDialog->close();
    QMainWindow::closeEvent(event);
}

} // namespace tarvik
