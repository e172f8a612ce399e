#include "main_window.h"

#include "about_dialog.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/numeric_value.h"
#include "mtuning_dialog.h"
#include "open_dialog.h"
#include "tuning/presets.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

// The pictures live in this static library: without a reference the linker would drop them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tarvik {

namespace {

const QColor controlColour(0xFF, 0xC0, 0xFF);

// How the rows of one frame are laid out, in twips.
struct FrameLayout
{
    int height;
    int labelWidth;
    int choiceWidth;
    int choiceHintLeft;
    int choiceHintWidth;
    std::array<int, 8> hintWidths; // 0: the common width of 1815
};

// In tab order: engine, aufhängung, bremsen, allgemein, dimensionen.
constexpr std::array<FrameLayout, 5> frameLayouts{{
    {3375, 2295, 1815, 3960, 735, {}},
    {2895, 1815, 0, 0, 0, {}},
    {1575, 1815, 1815, 3960, 855, {}},
    {2655, 1815, 1575, 3720, 615, {}},
    {3015, 2295, 0, 0, 0, {1575, 1815, 1695, 1695, 1815, 1695, 1935}},
}};

struct LabelWidth
{
    QStringView caption;
    int width;
};

constexpr std::array<LabelWidth, 4> labelWidthExceptions{{
    {u"Tiefe (z)", 735},
    {u"Gänge", 2895},
    {u"Antrieb", 2655},
    {u"Motortyp", 3015},
}};

int labelWidth(const fields::Field &field)
{
    for (const LabelWidth &exception : labelWidthExceptions) {
        if (exception.caption == field.caption)
            return exception.width;
    }
    return frameLayouts[static_cast<std::size_t>(field.tab)].labelWidth;
}

void paint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The window is black, but frames and bars keep the system's colours. A palette that resolves no
// role would silently inherit the black again.
void useSystemColours(QWidget *widget)
{
    QPalette palette = QApplication::palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLineEdit *hiddenBox(QWidget *parent, const QString &name, const QString &text, const QRect &rect)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->hide();
    return box;
}

// Only a pick from the list counts: Enter in a combo box's text field must not pick the
// entry whose text was typed.
class EnterSwallower : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QComboBox *choiceBox(QWidget *parent, const QString &name, const QRect &rect)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typing into the text field must never add, complete or pick an entry.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->installEventFilter(new EnterSwallower(combo));
    combo->setGeometry(rect);
    return combo;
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

} // namespace

MainWindow::MainWindow(Messages &messages, SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint
                              | Qt::MSWindowsFixedSizeDialogHint)
    , m_messages(messages)
    , m_settings(settings)
    , m_editor(new HandlingEditor(messages, this))
{
    initResources();
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Tarvik - Handling-Editor für GTA Vice City, vom Tarvik-Team"));
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);

    buildWindow();
    buildMenus();
    bindEditor();
    startUp();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::clockTick);
    m_timer->start();

    adjustSize();
    setFixedSize(size());
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(twipsSize(9120, 5310));
    m_client->setAutoFillBackground(true);
    paint(m_client, QPalette::Window, Qt::black);
    setCentralWidget(m_client);

    m_image = new QLabel(m_client);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(twipsRect(-480, 360, 3855, 2175));
    m_image->setScaledContents(true);

    m_search = new QPushButton(QStringLiteral("Suche nach"), m_client);
    m_search->setObjectName(QStringLiteral("btn_search"));
    m_search->setGeometry(twipsRect(360, 2520, 1455, 255));
    connect(m_search, &QPushButton::clicked, this, &MainWindow::search);

    m_searchText = new QLineEdit(QStringLiteral("AUTONAME"), m_client);
    m_searchText->setObjectName(QStringLiteral("Text1"));
    m_searchText->setGeometry(twipsRect(1920, 2520, 1095, 285));

    m_vehicles = choiceBox(m_client, QStringLiteral("Combo1"), twipsRect(360, 3000, 2655, 315));
    connect(m_vehicles, &QComboBox::activated, m_editor, &HandlingEditor::pickVehicle);

    QFont buttonFont(QStringLiteral("Arial"), 12, QFont::Bold);
    m_load = new QPushButton(QStringLiteral("load handling.cfg"), m_client);
    m_load->setObjectName(QStringLiteral("Command1"));
    m_load->setGeometry(twipsRect(360, 3480, 2655, 495));
    m_load->setFont(buttonFont);
    connect(m_load, &QPushButton::clicked, this, &MainWindow::showOpenDialog);

    m_saveButton = new QPushButton(QStringLiteral("save changes"), m_client);
    m_saveButton->setObjectName(QStringLiteral("Command2"));
    m_saveButton->setGeometry(twipsRect(360, 4080, 2655, 495));
    m_saveButton->setFont(buttonFont);
    connect(m_saveButton, &QPushButton::clicked, this, &MainWindow::save);

    for (QWidget *widget : {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_load),
                            static_cast<QWidget *>(m_saveButton)}) {
        paint(widget, QPalette::Button, controlColour);
    }
    paint(m_searchText, QPalette::Base, controlColour);
    paint(m_vehicles, QPalette::Base, controlColour);
    paint(m_vehicles, QPalette::Button, controlColour);

    m_tabStrip = new QTabWidget(m_client);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setGeometry(twipsRect(3360, 480, 5535, 4095));
    for (const fields::Tab &tab : fields::tabs) {
        const int index = m_tabStrip->addTab(new QWidget, tab.caption.toString());
        m_tabStrip->tabBar()->setTabData(index, tab.key.toString());
    }
    m_tabStrip->setCurrentIndex(0);
    useSystemColours(m_tabStrip);
    // All five tabs must fit the strip's width, as they do with the classic narrow tabs.
    m_tabStrip->setUsesScrollButtons(false);
    m_tabStrip->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    connect(m_tabStrip, &QTabWidget::currentChanged, this, &MainWindow::switchTab);

    buildFrames();

    m_identifierBox =
        hiddenBox(m_client, slotName(99), m_editor->slot(99), twipsRect(7080, 240, 1695, 195));
    m_identifierBox->setFrame(false);
    m_slotBoxes[29] =
        hiddenBox(m_client, slotName(29), m_editor->slot(29), twipsRect(840, 3240, 975, 285));
    m_textStart = hiddenBox(m_client, QStringLiteral("text_start"), m_editor->textStart(),
                            twipsRect(840, 3600, 975, 285));
    m_textEnd = hiddenBox(m_client, QStringLiteral("text_end"), m_editor->textEnd(),
                          twipsRect(840, 3960, 975, 285));

    m_progress = new QProgressBar(m_client);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(twipsRect(0, 4800, 9135, 255));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    useSystemColours(m_progress);

    auto *statusBar = new QStatusBar(m_client);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setGeometry(twipsRect(0, 5055, 9120, 255));
    statusBar->setSizeGripEnabled(false);
    useSystemColours(statusBar);
    // Panel "stat" first, then the two that show the vehicle and the time; start-up puts them
    // into the bar.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(statusBar);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            panel->setObjectName(QStringLiteral("stat"));
        else
            panel->setMinimumWidth(twips(1440));
        m_panels.append(panel);
    }

    m_image->lower();
}

void MainWindow::buildFrames()
{
    m_slotBoxes.fill(nullptr, CarRecord::ValueCount);
    for (std::size_t t = 0; t < fields::tabs.size(); ++t) {
        auto *frame = new QGroupBox(fields::tabs[t].caption.toString(), m_client);
        frame->setObjectName(fields::tabs[t].key.toString());
        frame->setGeometry(twipsRect(3600, 960, 5055, frameLayouts[t].height));
        useSystemColours(frame);
        m_frames.append(frame);
    }
    m_choiceLists.fill(nullptr, static_cast<qsizetype>(fields::choiceLists.size()));

    for (const fields::Field &field : fields::table) {
        const FrameLayout &layout = frameLayouts[static_cast<std::size_t>(field.tab)];
        QGroupBox *frame = m_frames[field.tab];
        const int top = 360 * field.row;

        auto *caption = new QLabel(field.caption.toString(), frame);
        caption->setGeometry(twipsRect(120, top, labelWidth(field), 255));

        int hintLeft = 3000;
        int hintWidth = layout.hintWidths[static_cast<std::size_t>(field.row - 1)];
        if (hintWidth == 0)
            hintWidth = 1815;
        auto *box = new QLineEdit(m_editor->slot(field.slot), frame);
        box->setObjectName(slotName(field.slot));
        m_slotBoxes[field.slot] = box;
        if (field.choiceList == fields::NoChoiceList) {
            box->setGeometry(twipsRect(2040, top, 855, 285));
        } else {
            box->setGeometry(twipsRect(1200, top, 855, 285));
            box->hide();
            const auto &list = fields::choiceLists[static_cast<std::size_t>(field.choiceList)];
            QComboBox *combo = choiceBox(frame, list.name.toString(),
                                         twipsRect(2040, top, layout.choiceWidth, 315));
            const int listIndex = field.choiceList;
            connect(combo, &QComboBox::activated, m_editor,
                    [this, listIndex](int position) { m_editor->pickChoice(listIndex, position); });
            m_choiceLists[listIndex] = combo;
            hintLeft = layout.choiceHintLeft;
            hintWidth = layout.choiceHintWidth;
        }
        auto *hint = new QLabel(field.hint.toString(), frame);
        hint->setGeometry(twipsRect(hintLeft, top, hintWidth, 255));
    }
}

void MainWindow::buildMenus()
{
    m_presettings = menuBar()->addMenu(QStringLiteral("Voreinstellungen"));
    m_presettings->setObjectName(QStringLiteral("presettings"));
    for (const presets::Preset &preset : presets::table) {
        QAction *action = m_presettings->addAction(preset.caption.toString());
        action->setObjectName(preset.name.toString());
        connect(action, &QAction::triggered, this,
                [this, &preset] { presets::apply(*m_editor, preset); });
    }

    m_multituning = menuBar()->addAction(QStringLiteral("Multituning"));
    m_multituning->setObjectName(QStringLiteral("multituning"));
    connect(m_multituning, &QAction::triggered, this, &MainWindow::showMtuningDialog);

    QMenu *info = menuBar()->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("info"));
    QAction *about = info->addAction(QStringLiteral("über Tarvik"));
    about->setObjectName(QStringLiteral("tarvik_info"));
    connect(about, &QAction::triggered, this, &MainWindow::showAboutDialog);
}

void MainWindow::bindEditor()
{
    connect(m_editor, &HandlingEditor::slotChanged, this, [this](int index, const QString &text) {
        QLineEdit *box = index == CarRecord::IdentifierSlot ? m_identifierBox : m_slotBoxes[index];
        if (box->text() != text)
            box->setText(text);
    });
    for (int slot = 0; slot < CarRecord::ValueCount; ++slot) {
        connect(m_slotBoxes[slot], &QLineEdit::textEdited, m_editor,
                [this, slot](const QString &text) { m_editor->setSlot(slot, text); });
    }

    connect(m_editor, &HandlingEditor::lineRangeChanged, this, [this] {
        m_textStart->setText(m_editor->textStart());
        m_textEnd->setText(m_editor->textEnd());
    });
    connect(m_editor, &HandlingEditor::choicePositionChanged, this,
            [this](int list, int position) { m_choiceLists[list]->setCurrentIndex(position); });
    connect(m_editor, &HandlingEditor::vehicleIndexChanged, m_vehicles,
            &QComboBox::setCurrentIndex);
    connect(m_editor, &HandlingEditor::tabStripEnabledChanged, m_tabStrip, &QWidget::setEnabled);
    // The batch never returns to the event loop, so progress is painted at once.
    connect(m_editor, &HandlingEditor::statusTextChanged, this, [this](const QString &text) {
        m_panels[0]->setText(text);
        m_panels[0]->repaint();
    });
    connect(m_editor, &HandlingEditor::progressChanged, this, [this](float value) {
        m_progress->setValue(static_cast<int>(value));
        m_progress->repaint();
    });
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
    for (int t : {4, 2, 1, 0, 3})
        m_frames[t]->setEnabled(false);

    m_editor->setTabStripEnabled(false);
    m_tabStrip->setEnabled(false);

    auto *statusBar = findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    statusBar->addWidget(m_panels[0], 1);
    statusBar->addWidget(m_panels[1]);
    statusBar->addWidget(m_panels[2]);
    m_editor->setStatusText(QStringLiteral("No file loaded"));
    m_panels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (std::size_t list = 0; list < fields::choiceLists.size(); ++list) {
        QComboBox *combo = m_choiceLists[static_cast<qsizetype>(list)];
        for (const fields::ChoiceEntry &entry : fields::choiceLists[list].entries)
            combo->addItem(entry.text.toString());
        combo->setCurrentIndex(-1);
        combo->setEditText(QStringLiteral("empty"));
    }
    for (QStringView vehicle : fields::vehicles)
        m_vehicles->addItem(vehicle.toString());
    m_vehicles->setCurrentIndex(-1);
    m_vehicles->setEditText(QStringLiteral("bitte wähle ein Auto..."));

    switchTab();
    m_image->setPixmap(QPixmap(QStringLiteral(":/pictures/101.bmp")));
}

void MainWindow::hideAllFrames()
{
    for (int t : {4, 2, 1, 0, 3})
        m_frames[t]->hide();
}

void MainWindow::switchTab()
{
    const int selected = m_tabStrip->currentIndex();
    for (int t : {3, 0, 4, 1, 2}) {
        if (m_tabStrip->tabBar()->tabData(selected).toString() == fields::tabs[t].key) {
            hideAllFrames();
            m_frames[t]->show();
        }
    }
}

void MainWindow::enableEditingControls()
{
    m_editor->setTabStripEnabled(true);
    for (int t : {4, 2, 1, 0, 3})
        m_frames[t]->setEnabled(true);
    m_presettings->menuAction()->setEnabled(true);
    m_multituning->setEnabled(true);
    m_vehicles->setEnabled(true);
    m_searchText->setEnabled(true);
    m_search->setEnabled(true);
    m_saveButton->setEnabled(true);
}

void MainWindow::clockTick()
{
    m_panels[2]->setText(timeOfDay());
    m_panels[1]->setText(QStringLiteral("du modifizierst: ") + m_identifierBox->text());
}

void MainWindow::search()
{
    m_editor->getCarSuper(m_searchText->text().toUpper(), 33);
}

void MainWindow::save()
{
    m_editor->buildCarLine(numericValue(m_textStart->text()), numericValue(m_textEnd->text()), 32,
                           -1);
}

void MainWindow::showOpenDialog()
{
    setEnabled(false);
    auto *dialog = new OpenDialog(*this);
    dialog->show();
}

void MainWindow::showAboutDialog()
{
    auto *dialog = new AboutDialog(*this);
    dialog->show();
    setEnabled(false);
}

void MainWindow::showMtuningDialog()
{
    if (!m_mtuning) {
        m_mtuning = new MtuningDialog(*this);
        m_mtuning->show();
    }
    m_mtuning->raise();
    m_mtuning->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The batch must never run against a window that is gone.
    if (m_mtuning)
        m_mtuning->close();
    QMainWindow::closeEvent(event);
}

} // namespace tarvik
