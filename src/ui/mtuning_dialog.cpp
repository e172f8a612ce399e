#include "mtuning_dialog.h"

#include "dialog_layouts.h"
#include "document/car_record.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/number_reading.h"
#include "files/messages.h"
#include "number_mark.h"
#include "program_font.h"
#include "program_icon.h"
#include "screen_keeper.h"
#include "settings/settings_store.h"
#include "tuning/multituning.h"
#include "twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik {

namespace {

// One row of the dialog's frame for each remembered value, top to bottom, in the order they are
// loaded and stored.
struct Row
{
    settings::MultituningValue value;
    int box; // index of the dialog's Text and label arrays
    QStringView label;
    QStringView startText;
};

constexpr std::array<Row, settings::multituning.size()> rows{{
    {settings::Grip, 5, u"Neuer Grip Multiplikator", u"2.5"},
    {settings::TopSpeed, 0, u"Neue Höchstgeschwindigkeit", u"500"},
    {settings::Acceleration, 1, u"Neue Beschleunigung", u"70"},
    {settings::Damage, 2, u"Neuer Schadenmultiplikator", u"0"},
    {settings::CentreOfMassZ, 3, u"Neues Zentrum der Masse Z ", u"-1.4"},
    {settings::Brakes, 4, u"Neue Bremsstärke", u"20"},
}};

// How the game reads the value of a row: as the field it is written into.
fields::Number numberOf(const Row &row)
{
    const fields::Field *field = fields::fieldForSlot(multituning::slotFor(row.value));
    return field ? field->number : fields::Number::None;
}

// What the batch writes into every vehicle besides the six values, from its own table: a code
// as the entry its list shows.
QString fixedValuesNote()
{
    QStringList written;
    for (const multituning::BatchStep &step : multituning::batch) {
        if (step.value != multituning::Fixed)
            continue;
        const fields::Field *field = fields::fieldForSlot(step.slot);
        if (!field)
            continue;
        QString shown = step.fixedText.toString();
        if (field->choiceList != fields::NoChoiceList) {
            const auto &list = fields::choiceLists[static_cast<std::size_t>(field->choiceList)];
            if (const auto position = fields::positionForCode(field->choiceList, step.fixedText))
                shown = QStringLiteral("„%1“").arg(
                    list.entries[static_cast<std::size_t>(*position)].text);
        }
        written.append(field->caption.toString() + u' ' + shown);
    }
    const QString last = written.takeLast();
    return QStringLiteral("Außerdem erhält jedes Auto: %1 und %2.")
        .arg(written.join(QStringLiteral(", ")), last);
}

} // namespace

MtuningDialog::MtuningDialog(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                             QWidget *parent)
    : QDialog(withProgramFont(parent), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowCloseButtonHint
                                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
    , m_settings(settings)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("Mtuning"));
    setWindowTitle(QStringLiteral("Multituning"));
    useProgramFont(this);
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // The client area opens at a fixed place on the screen, not centred; it is taller than it
    // once was by the note of what the batch writes besides the six values.
    setGeometry(twipsRect(layout::mtuning::Client));
    setFixedSize(size());
    // That place lies beyond a small or highly scaled screen.
    ScreenKeeper::keep(*this);

    auto *label = new QLabel(QStringLiteral("Diese Einstellungen werden für alle Autos im Spiel "
                                            "übernommen. Drücken Sie auf OK um den Vorgang zu "
                                            "starten."),
                             this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsRect(layout::mtuning::Label));
    label->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("Multituning Einstellungen"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(layout::mtuning::Frame));

    m_boxes.fill(nullptr, static_cast<qsizetype>(rows.size()));
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const Row &row = rows[place];
        auto *caption = new QLabel(row.label.toString(), frame);
        caption->setObjectName(QStringLiteral("label(%1)").arg(row.box));
        caption->setGeometry(twipsRect(layout::mtuning::caption(static_cast<int>(place))));
        auto *box = new QLineEdit(row.startText.toString(), frame);
        box->setObjectName(QStringLiteral("Text(%1)").arg(row.box));
        box->setGeometry(twipsRect(layout::mtuning::box(static_cast<int>(place))));
        box->setAccessibleName(caption->text());
        caption->setBuddy(box);
        const fields::Number number = numberOf(row);
        connect(box, &QLineEdit::textChanged, box,
                [box, number](const QString &text) { markMisread(box, text, number); });
        m_boxes[row.box] = box;
    }

    auto *fixed = new QLabel(fixedValuesNote(), this);
    fixed->setObjectName(QStringLiteral("Label2"));
    fixed->setGeometry(twipsRect(layout::mtuning::FixedValues));
    fixed->setWordWrap(true);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twipsRect(layout::mtuning::Ok));
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    cancel->setGeometry(twipsRect(layout::mtuning::Cancel));
    // Enter must not act on the buttons; Escape is "Abbrechen" (keyPressEvent).
    for (QPushButton *button : {ok, cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, &MtuningDialog::start);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(m_boxes[0], m_boxes[1]);
    setTabOrder(m_boxes[1], m_boxes[2]);
    setTabOrder(m_boxes[2], m_boxes[3]);
    setTabOrder(m_boxes[3], m_boxes[4]);
    setTabOrder(m_boxes[4], ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, m_boxes[5]);
    m_boxes[0]->setFocus();

    loadBoxes();
}

void MtuningDialog::loadBoxes()
{
    for (const Row &row : rows) {
        const QString stored = m_settings.getSetting(settings::multituning[row.value]);
        // A user who never confirmed the dialog gets usable values instead of empty boxes.
        m_boxes[row.box]->setText(stored.isEmpty() ? row.startText.toString() : stored);
    }
}

void MtuningDialog::start()
{
    // A value that is not one token would shift every later value of every line.
    for (const Row &row : rows) {
        if (!CarRecord::isWholeValue(m_boxes[row.box]->text())) {
            m_messages.show(
                QStringLiteral("„%1“ %2. Es wurde nichts gespeichert und nichts geändert.")
                    .arg(row.label.trimmed().toString(),
                         CarRecord::notWholeReason(m_boxes[row.box]->text())),
                MessageIcon::Critical);
            return;
        }
    }
    // 79 vehicles at once: a value the game would misread is asked about once, here.
    QList<MisreadValue> misread;
    for (const Row &row : rows) {
        const QString text = m_boxes[row.box]->text();
        const NumberReading reading = readAsGame(text, numberOf(row));
        if (!reading.whole)
            misread.append({row.label.trimmed().toString(), text, reading.read});
    }
    if (!misread.isEmpty() && !m_messages.ask(misreadQuestion(misread)))
        return;
    if (!m_editor.settleUnsaved(HandlingEditor::Replacing::Values))
        return;
    multituning::Values values;
    for (const Row &row : rows)
        values[row.value] = m_boxes[row.box]->text();
    // The batch runs on the values as they stand: a store that cannot keep them costs only the
    // next opening its values, and that is said once.
    for (const Row &row : rows) {
        if (!m_settings.saveSetting(settings::multituning[row.value], values[row.value])) {
            m_messages.show(
                QStringLiteral("Die Multituning-Werte konnten nicht gespeichert werden (%1). Sie "
                               "gelten nur für diesen Durchlauf.")
                    .arg(m_settings.location(settings::Application.toString())),
                MessageIcon::Warning);
            break;
        }
    }
    Q_EMIT batchStarted();
    multituning::tuning(
        m_editor, values, m_messages,
        {[this](const QString &status, float progress) { Q_EMIT vehicleWritten(status, progress); },
         [this] { Q_EMIT vehiclesWritten(); }});
    close();
}

void MtuningDialog::keyPressEvent(QKeyEvent *event)
{
    // As "Abbrechen", not QDialog's reject(): the dialog closes and is deleted, storing nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik
