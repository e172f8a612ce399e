/*
 * Shows the extra values of the chosen vehicle, one group box per kind, and keeps them in step
 * with the HandlingEditor. The constructor builds every frame once; showVehicle() then fills them,
 * hides those the vehicle lacks and has placeFrames() lay out the others. Typing goes to the
 * editor, whose extraValueChanged signal comes back to update the box and its marks. The editor
 * holds the values and must outlive the dialog's use of it.
 */
#include "zusatz_dialog.h"

#include "dialog_layouts.h"
#include "document/handling_editor.h"
#include "look.h"
#include "number_mark.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tarvik {

namespace {

using namespace layout::zusatz;
using layout::Margin;

// kind must lie from 0 to KindCount - 1, as in the loops below.
const extra::Kind &kindAt(int kind)
{
    return extra::kinds[static_cast<std::size_t>(kind)];
}

} // namespace

ZusatzDialog::ZusatzDialog(HandlingEditor &editor, QWidget *parent)
    : EditDialog(QStringLiteral("Zusatz"), parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Zusatzdaten"));
    m_label = new QLabel(page());
    m_label->setObjectName(QStringLiteral("Label1"));
    look::paintLabelOnBackground(m_label);

    // The frames must exist before the signals are connected and showVehicle() runs, as both reach
    // into m_frames.
    for (int kind = 0; kind < extra::KindCount; ++kind)
        buildFrame(kind);

    connect(&m_editor, &HandlingEditor::extraLinesChanged, this, &ZusatzDialog::showVehicle);
    connect(&m_editor, &HandlingEditor::extraValueChanged, this,
            [this](int kind, int index, const QString &text) {
                // value() gives null for an index past the boxes, so a change to a value without a
                // box is passed over.
                QLineEdit *box = m_frames[static_cast<std::size_t>(kind)].boxes.value(index);
                // Setting an equal text would still move the cursor to the end while the user
                // types in the middle.
                if (box && box->text() != text)
                    box->setText(text);
                // Needed even when the text is equal: after typing, the box already holds the new
                // text but its marks are still those of the old one.
                if (box)
                    markValue(kind, index);
            });
    showVehicle();
    // Beside the main window, where its "save changes" stays in sight.
    keepOnScreen(parent);
}

void ZusatzDialog::buildFrame(int kind)
{
    const extra::Kind &table = kindAt(kind);
    Frame &frame = m_frames[static_cast<std::size_t>(kind)];
    frame.frame = new QGroupBox(table.title.toString(), page());
    frame.frame->setObjectName(table.frameName.toString());
    look::useSystemColours(frame.frame);

    const int values = static_cast<int>(table.values.size());
    for (int index = 0; index < values; ++index) {
        const extra::Value &value = table.values[static_cast<std::size_t>(index)];
        // Rows count from 1 and values from 0: value 0 lies in row 1, and the remaining values
        // come in the row after the last box.
        const int top = rowTop(index + 1);
        auto *caption = new QLabel(value.caption.toString(), frame.frame);
        caption->setGeometry(
            twipsRect(layout::CaptionLeft, top, CaptionWidth, layout::CaptionHeight));
        auto *box = new QLineEdit(frame.frame);
        box->setObjectName(QStringLiteral("%1(%2)").arg(table.boxName).arg(index + 1));
        box->setGeometry(twipsRect(BoxLeft, top, BoxWidth, layout::BoxHeight));
        setOwnToolTip(box, value.gameName.toString());
        box->setAccessibleName(value.caption.toString());
        box->setAccessibleDescription(value.gameName.toString());
        caption->setBuddy(box);
        // textEdited comes from the user's typing only, not from setText(), so filling the boxes
        // in showVehicle() writes nothing back to the editor.
        connect(box, &QLineEdit::textEdited, &m_editor, [this, kind, index](const QString &text) {
            m_editor.setExtraValue(kind, index, text);
        });
        frame.boxes.append(box);
    }

    const int top = rowTop(values + 1);
    frame.restCaption = new QLabel(QStringLiteral("Weitere Werte"), frame.frame);
    frame.restCaption->setGeometry(
        twipsRect(layout::CaptionLeft, top, RestCaptionWidth, layout::CaptionHeight));
    frame.rest = new QLineEdit(frame.frame);
    frame.rest->setObjectName(table.frameName.toString() + QStringLiteral("_weitere"));
    frame.rest->setGeometry(twipsRect(RestLeft, top, RestWidth, layout::BoxHeight));
    frame.rest->setReadOnly(true);
    frame.rest->setToolTip(
        QStringLiteral("Werte der Zeile über die %1 hinaus: sie bleiben, wie sie sind")
            .arg(table.title));
    frame.restCaption->setBuddy(frame.rest);
}

// Refills every frame, hidden ones included, so nothing of the vehicle shown before stays behind.
void ZusatzDialog::showVehicle()
{
    const ExtraRecord &record = m_editor.extra();
    m_label->setText(
        record.hasAny()
            ? QStringLiteral("Zusatzdaten von %1").arg(m_editor.slot(CarRecord::IdentifierSlot))
            : QStringLiteral("Das gewählte Fahrzeug hat keine "
                             "Zusatzdaten."));
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        Frame &frame = m_frames[static_cast<std::size_t>(kind)];
        frame.frame->setVisible(record.has(kind));
        const int editable = m_editor.extraEditableCount(kind);
        for (int index = 0; index < frame.boxes.size(); ++index) {
            // With 3 editable places, boxes 0 to 2 take input and the others are disabled.
            QLineEdit *box = frame.boxes[index];
            // A place the line does not hold stays empty: typing there would add a token.
            box->setEnabled(index < editable);
            box->setPlaceholderText(index < editable ? QString() : QStringLiteral("fehlt"));
            box->setText(m_editor.extraValue(kind, index));
            // Comes after setEnabled() and setText(), because the marks are worked out from both.
            markValue(kind, index);
        }
        QStringList rest;
        // Values past the last box are gathered into one read-only field: with 5 boxes and 7
        // values, those at index 5 and 6 are joined by a space.
        for (int index = extra::valueCount(kind); index < m_editor.extraCount(kind); ++index)
            rest.append(m_editor.extraValue(kind, index));
        frame.rest->setText(rest.join(u' '));
        frame.restCaption->setVisible(!rest.isEmpty());
        frame.rest->setVisible(!rest.isEmpty());
    }
    // Last, since the layout depends on which frames and rest fields were just hidden.
    placeFrames();
}

// Works from the box's present text and enabled state, so both must be up to date; index must be
// that of an existing box.
void ZusatzDialog::markValue(int kind, int index)
{
    QLineEdit *box = m_frames[static_cast<std::size_t>(kind)].boxes[index];
    const QString gameName =
        kindAt(kind).values[static_cast<std::size_t>(index)].gameName.toString();
    // A place the line does not hold has no number to read.
    const fields::Number number = box->isEnabled() ? extra::ValueNumber : fields::Number::None;
    // What the game would read follows the value's name, which the tool tip always gives.
    setOwnToolTip(box, gameName);
    markMisread(box, box->text(), number);
    // A value of a line that the original has, and that differs from it there.
    const auto &original = m_editor.original().extraValues[static_cast<std::size_t>(kind)];
    // The order of the tests matters: the original's line is looked into only if there is one and
    // it reaches this index. The comparison is by text, so "1.0" and "1.00" count as different.
    const bool differs = box->isEnabled() && original && index < original->size()
                         && original->at(index) != box->text();
    markOriginal(box, differs ? original->at(index) : QString());
}

void ZusatzDialog::placeFrames()
{
    int left = Margin;
    int bottom = FramesTop;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        const Frame &frame = m_frames[static_cast<std::size_t>(kind)];
        // isHidden() tells what was hidden on purpose; isVisible() would be false for every frame
        // until the dialog itself is on the screen.
        if (frame.frame->isHidden())
            continue;
        // The rest field adds a row when shown: 5 values and a rest make 6 rows, and the top of
        // row 7 marks where the last one ends.
        const int rows = extra::valueCount(kind) + (frame.rest->isHidden() ? 0 : 1);
        const int height = rowTop(rows + 1) + FrameBottom;
        frame.frame->setGeometry(twipsRect(left, FramesTop, FrameWidth, height));
        // A hidden frame leaves no gap, as left moves on only past a shown one. After the loop it
        // includes the right margin and so serves as the page's width.
        left += FrameWidth + Margin;
        // The tallest frame decides the page's height.
        bottom = std::max(bottom, FramesTop + height);
    }
    // Room for the note at least, when no frame is shown.
    const int width = std::max(left, Margin + FrameWidth + Margin);
    m_label->setGeometry(twipsRect(Margin, Margin, width - 2 * Margin, LabelHeight));
    // The dialog follows, on its screen.
    page()->setFixedSize(twipsSize(width, bottom + Margin));
}

} // namespace tarvik
