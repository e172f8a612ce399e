/*
 * Builds one tick box per flag bit and keeps the boxes in step with the editor's flags slot.
 * Changes come in through the editor's shownChanged and slotChanged signals, and both lead to
 * showFlags(), which reads the slot's text afresh. A user's tick goes the other way, through
 * ticked() into the slot. The dialog keeps no flag value of its own, so the slot's text is what
 * both directions share.
 */
#include "merkmale_dialog.h"

#include "dialog_layouts.h"
#include "document/handling_editor.h"
#include "look.h"
#include "number_mark.h"
#include "twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace tarvik {

namespace {

using namespace layout::merkmale;
using layout::Margin;

// bit must lie in 0 to flags::Count - 1; the loops that call this keep to that range.
const flags::Flag &flagAt(int bit)
{
    return flags::table[static_cast<std::size_t>(bit)];
}

QString gameNameOf(int bit)
{
    const QStringView name = flagAt(bit).gameName;
    return name.isEmpty() ? QStringLiteral("ohne Namen im Spiel") : name.toString();
}

} // namespace

MerkmaleDialog::MerkmaleDialog(HandlingEditor &editor, QWidget *parent)
    : EditDialog(QStringLiteral("Merkmale"), parent)
    , m_editor(editor)
{
    page()->setFixedSize(twipsSize(PageWidth, PageHeight));
    m_label = new QLabel(page());
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(twipsRect(Margin, Margin, FrameWidth, LabelHeight));
    m_label->setWordWrap(true);
    look::paintLabelOnBackground(m_label);
    auto *frame = new QGroupBox(QStringLiteral("Merkmale"), page());
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(Margin, FrameTop, FrameWidth, FrameHeight));
    look::useSystemColours(frame);

    for (int bit = 0; bit < flags::Count; ++bit) {
        const flags::Flag &flag = flagAt(bit);
        auto *box = new QCheckBox(flag.caption.toString(), frame);
        box->setObjectName(QStringLiteral("Merkmal(%1)").arg(bit));
        // The boxes fill a column downwards before the next one starts: bit Rows - 1 ends the
        // first column, bit Rows opens the second at its top.
        box->setGeometry(twipsRect(Margin + (bit / Rows) * ColumnWidth,
                                   BoxesTop + (bit % Rows) * RowPitch, ColumnWidth, BoxHeight));
        setOwnToolTip(box, gameNameOf(bit));
        box->setAccessibleName(flag.caption.toString());
        box->setAccessibleDescription(gameNameOf(bit));
        // Only the user's tick writes: setting the box to what the file holds does not.
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) { ticked(bit, on); });
        // Stored under its bit number, because showFlags() finds the box of a bit by this index.
        m_boxes[static_cast<std::size_t>(bit)] = box;
    }

    connect(&m_editor, &HandlingEditor::shownChanged, this, &MerkmaleDialog::showFlags);
    connect(&m_editor, &HandlingEditor::slotChanged, this, [this](int index) {
        if (index == slots::Flags)
            showFlags();
    });
    // The signals tell only of later changes, so the first filling needs its own call.
    showFlags();
    keepOnScreen(parent);
}

// Boxes take ticks only if the vehicle's line fits and its flags text reads as a whole; otherwise
// the label gives the reason.
void MerkmaleDialog::showFlags()
{
    const bool shown = m_editor.rangeFits();
    const QString name = m_editor.slot(CarRecord::IdentifierSlot);
    setWindowTitle(shown ? QStringLiteral("Merkmale von ") + name : QStringLiteral("Merkmale"));
    const QString text = m_editor.slot(slots::Flags);
    const flags::Reading reading = flags::read(text);
    const bool editable = shown && reading.whole;
    if (!shown)
        m_label->setText(QStringLiteral("Es ist kein Auto gewählt, dessen Zeile sich bearbeiten "
                                        "lässt."));
    else if (!reading.whole)
        m_label->setText(flags::readingNote(text));
    else
        m_label->setText(QStringLiteral("Merkmale in der Datei: %1 (hexadezimal)").arg(text));

    const HandlingEditor::Original &original = m_editor.original();
    const flags::Reading before = flags::read(original.values[slots::Flags]);
    for (int bit = 0; bit < flags::Count; ++bit) {
        QCheckBox *box = m_boxes[static_cast<std::size_t>(bit)];
        // One bit set, for bit 5 the value 0x20; unsigned, so that even the top bit of 32 can be
        // shifted to.
        const quint32 mask = quint32(1) << bit;
        box->setEnabled(editable);
        // Without an editable value every box is cleared, so no tick of the vehicle shown before
        // stays behind.
        box->setChecked(editable && (reading.value & mask) != 0);
        // A bit that the original has otherwise, where both can be read.
        const bool differs = editable && original.found && before.whole
                             && (before.value & mask) != (reading.value & mask);
        // The mark names the original's state, not the present one: a bit set there and clear now
        // gives "an". The empty text goes to boxes without a difference.
        markOriginal(box, differs ? ((before.value & mask) != 0 ? QStringLiteral("an")
                                                                : QStringLiteral("aus"))
                                  : QString());
    }
}

// Starts from the slot's present text rather than from the boxes, and passes on just the one bit
// that was ticked.
void MerkmaleDialog::ticked(int bit, bool on)
{
    m_editor.setSlot(slots::Flags, flags::withBit(m_editor.slot(slots::Flags), bit, on));
}

} // namespace tarvik
