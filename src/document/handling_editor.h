#pragma once

#include "car_locator.h"
#include "car_record.h"
#include "extra_line_locator.h"
#include "extra_record.h"
#include "field_table.h"
#include "handling_file.h"
#include "line_range.h"
#include "line_syntax.h"
#include "number_reading.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <span>

namespace tarvik {

class Messages;

// A vehicle's values as the original file has them, or why there are none.
struct OriginalValues
{
    bool found = false;
    QString why;    // German, for the tool tip of the entry that puts them in
    QString source; // the file they come from, as the user knows it
    std::array<QString, CarRecord::ValueCount> values;
    std::array<std::optional<QStringList>, extra::KindCount> extraValues;
};

// The vehicle being edited in the loaded file: its record, where its line lies, and the
// choice-list positions. The locator, the writer, the presets and the batch work on it; the
// main window shows and edits it.
class HandlingEditor : public QObject
{
    Q_OBJECT

public:
    static constexpr int NoPosition = -1;
    // The identifier and the 32 values of a line.
    static constexpr qint16 LineTokens = CarRecord::ValueCount + 1;

    enum class Saving { No, Yes };
    // Whether a location that fails says so, or leaves everything as it was without a word.
    enum class Report { Shown, Quiet };
    // What is about to take the place of the values shown: another location of a vehicle (a
    // pick, a search, the batch), or another file or none (a load, the end of the program).
    enum class Replacing { Values, Text };

    explicit HandlingEditor(Messages &messages, QObject *parent = nullptr);

    // Read only: the text changes through the editor alone, which keeps its positions in step.
    const HandlingFile &file() const { return m_file; }
    const DocumentBuffer &buffer() const { return m_file.buffer(); }

    // On failure nothing changes and errorText says why. A loaded file ends the fit of the range.
    bool loadFile(const QString &directory, const QString &fileName, QString *errorText = nullptr);

    QString slot(int index) const { return m_record.slot(index); }
    // A code slot's choice list follows: it shows the entry of the code now held, or none.
    void setSlot(int index, const QString &text);

    // The range of the vehicle last located; none before the first location.
    const std::optional<LineRange> &lineRange() const { return m_range; }
    // True from a successful location until the buffer next changes or another file loads.
    bool rangeFits() const { return m_rangeFits; }

    // NoPosition where the code slot holds no code of the list.
    int choicePosition(int list) const { return m_choicePositions[static_cast<std::size_t>(list)]; }
    // A pick of an entry: writes only that list's code slot.
    void pickChoice(int list, int position);
    // Text typed into a list's field: an entry's text or a code of the list picks that entry,
    // whatever its case; any other text writes nothing and stays unsaved, so that no save
    // passes for writing it.
    void typeChoice(int list, const QString &text);
    // The user left the list's field: the next text typed there starts from its code as it is.
    void finishTyping(int list);
    // What the list's field shows: the text typed that is no entry, else the entry of its code,
    // else the code slot's own text.
    QString choiceText(int list) const;
    // Why the list's field does not show what a save writes, in German; empty where it does.
    QString choiceHint(int list) const;

    // The vehicles to pick from: the fixed list's, then the loaded file's others.
    const QStringList &vehicleList() const { return m_vehicleList; }
    // The entry of the vehicle shown, or NoPosition.
    int vehicleIndex() const { return m_vehicleIndex; }
    // A pick in the vehicle list: hands the entry to the locator.
    void pickVehicle(int index);
    // The identifier of the vehicle shown, its own line or only its extra lines; empty when
    // none is.
    QString shownName() const;
    // Shows identifier again without a word, as after the batch: its line, else its extra lines,
    // else nothing.
    void showQuietly(const QString &identifier);

    void getCarSuper(const QString &carname, qint16 maxParams)
    {
        locateVehicle(carname, maxParams, Report::Shown);
    }
    // Quiet: a failure shows nothing and changes nothing, the tab strip included.
    CarLocation::Outcome locateVehicle(const QString &carname, qint16 maxParams, Report report);
    // The record into its line through the range of the last location, then the re-read; with
    // Saving::Yes the file is saved in between, with Saving::No it is the batch's step for one
    // vehicle, the extra lines left alone.
    void buildCarLine(Saving saving);

    // "save changes": the vehicle back into its line through its own range, then the file.
    // Without a vehicle located in this file it says so and writes nothing. Values the game
    // would read otherwise are listed first, and "Nein" writes nothing. True once the file is
    // written.
    bool saveChanges();

    // A text for one of slots 0 to 31.
    struct SlotText
    {
        int slot;
        QString text;
    };
    // The batch: into the own line of each vehicle the values, as locating it quietly, setSlot()
    // of each value and buildCarLine(Saving::No) would write them one vehicle after the other,
    // with the same messages; but all into one new text, which is built once. written(i,
    // outcome) follows vehicle i. What was shown fits the new text no longer: the caller shows it
    // again (showQuietly()).
    void writeVehicles(std::span<const QStringView> vehicles, std::span<const SlotText> values,
                       const std::function<void(int, CarLocation::Outcome)> &written);
    // The whole text, as the batch saves it once after its last vehicle.
    bool saveText();

    // The values shown differ from the vehicle as last located or saved.
    bool hasUnsavedValues() const;
    // The vehicles whose changes no question may drop unnamed: those written into the text
    // since the last save, then the one shown if its values are unsaved.
    QStringList unsavedNames() const;
    // Those, or a text that no save has put on disk, as after a failed save.
    bool hasUnsavedChanges() const { return m_file.hasUnsavedText() || hasUnsavedValues(); }
    // Asks whether to save what the replacement would cost: "Ja" saves and goes on only if the
    // save succeeded, "Nein" goes on, "Abbrechen" does not. True to go on; nothing is asked
    // when nothing would be lost.
    bool settleUnsaved(Replacing replacing);

    // The values of the vehicle shown as the original file has them, or why there are none.
    using Original = OriginalValues;
    const Original &original() const;
    // Puts the original's values into every slot and every extra place that both have: unsaved
    // edits, which a save writes.
    void restoreOriginal();

    // The extra lines of the vehicle located last; a save writes their edited values too.
    const ExtraRecord &extra() const { return m_extra; }
    QString extraValue(int kind, int index) const
    {
        return m_extra.value(buffer().text(), kind, index);
    }
    int extraCount(int kind) const { return m_extra.count(buffer().text(), kind); }
    int extraEditableCount(int kind) const { return m_extra.editableCount(buffer().text(), kind); }
    void setExtraValue(int kind, int index, const QString &text);

Q_SIGNALS:
    void slotChanged(int index, const QString &text);
    void lineRangeChanged();
    // The list's position, the text its field shows or its hint may have changed.
    void choicePositionChanged(int list, int position);
    void vehicleIndexChanged(int index);
    // After every load: the vehicle list holds the file's vehicles.
    void vehicleListChanged();
    // After every location, and after a load: false when no line of the vehicle was found at
    // all, which is when the tab strip goes off.
    void searched(bool found);
    // Another vehicle is shown, or none, or its line has been located again: whether the fields
    // can be edited may have changed.
    void shownChanged();
    // hasUnsavedChanges() turned.
    void modifiedChanged(bool modified);
    // After every successful location and every load: the extra lines may be others now.
    void extraLinesChanged();
    void extraValueChanged(int kind, int index, const QString &text);

private:
    // The fields of the record whose text the game would read as another number, in table
    // order.
    QList<MisreadValue> misreadValues() const;
    void setChoicePosition(int list, int position);
    // A code slot's list, after the slot changed.
    void followCode(int slot);
    // Nothing shown: every slot, list and range as at start-up.
    void showNothing();
    // A vehicle without a line of its own that can be edited, but with extra lines.
    void showExtraLinesOnly(const QString &identifier, const ExtraLineLocator::Starts &starts);
    // The location of a vehicle's own line becomes what is shown.
    void takeLocation(const CarLocation &location);
    void setVehicleIndex(int index);
    // The entry of a vehicle in the list, or NoPosition.
    int indexOfVehicle(const QString &name) const;
    // Where name's own line was found last, 0 if nowhere; and where it was found now.
    qsizetype ownLine(const QString &name) const;
    void noteOwnLine(const QString &name, qsizetype position);
    // Once a load: the own line of every identifier that starts a line, in one walk.
    void indexOwnLines();
    // What a save writes for a list: its entry and code, or the code alone.
    QString savedChoice(int list) const;
    // Says why carname could not be located.
    void reportFailure(const QString &name, const CarLocation &location, bool extraLines);
    enum class Origin { Edit, Location };
    // Writes the code of a list's entry into its code slot: as an edit, or as part of a location.
    void writeCode(int list, int position, Origin origin = Origin::Edit);
    // A slot's text without counting it as an edit, as a location writes it.
    void storeSlot(int index, QStringView text);
    // After a write: the vehicle just written, located again without a message.
    void reRead();
    void updateModified() { setModified(hasUnsavedChanges()); }
    void setModified(bool modified);
    // The refusal of a value that is not one token: the field named, then why.
    void refuseValue(const QString &name, const QString &text);
    ExtraLineLocator::Starts extraLinesOf(const QString &identifier);
    // Replaces part of the buffer and moves the cached line positions behind it.
    void replaceText(const TextEdit &edit);
    // After growth more characters from offset on: the text is unsaved, and every cached line
    // position behind offset moves along.
    void textReplaced(qsizetype offset, qsizetype growth);
    // Every cached line position to where moved() says it lies now.
    template <typename Moved> void movePositions(const Moved &moved);
    // The field named, as a refusal of its value names it.
    static QString slotCaption(int slot);
    // The file was saved: what the text held is on disk now, or still not.
    void noteSaved();

    Messages &m_messages;
    HandlingFile m_file;
    CarRecord m_record;
    // The values as last located or saved, of the slots among 0 to 31 set since then.
    std::array<QString, CarRecord::ValueCount> m_locatedValues;
    quint32 m_changedSlots = 0; // bit k: slot k was set

    std::optional<LineRange> m_range;
    // Where slots 0 to 31 stand in the text, while the range fits.
    std::array<syntax::TokenSpan, CarRecord::ValueCount> m_valueSpans;
    bool m_rangeFits = false;
    // What the fields and the extra lines show.
    enum class View { Nothing, Line, ExtraLinesOnly };
    View m_view = View::Nothing;
    bool m_modified = false;
    bool m_saved = false; // the last buildCarLine with Saving::Yes wrote the file
    std::array<int, fields::choiceLists.size()> m_choicePositions;
    // Text typed into a list's field that is no entry of it.
    std::array<std::optional<QString>, fields::choiceLists.size()> m_typedChoices;
    // The code a list held when typing into its field began: a text that names no entry keeps
    // it, whatever entries the letters typed on the way named.
    std::array<std::optional<QString>, fields::choiceLists.size()> m_typingBase;
    QStringList m_vehicleList;
    int m_vehicleIndex = NoPosition;
    // Whose changes the text holds that no save has put on disk, in the order they were written.
    QStringList m_unsavedNames;
    // Where each name located since the load has its own line, and each identifier that starts
    // a line in the part of the text that is read. A write changes one line after
    // its identifier and adds no line, so the lines stay where they were, shifted by the change
    // in length: the re-read after a write, and the batch, need no search. The locator checks
    // each before it trusts it. The positions stand apart from the names, so that a write moves
    // them in one pass over a plain list.
    QHash<QString, qsizetype> m_ownLineEntries; // name: its place in m_ownLines
    QList<qsizetype> m_ownLines;
    bool m_ownLinesIndexed = false; // every identifier's line is among them
    // Where every identifier's extra lines start, built once per load and moved along with
    // each write like the own lines.
    std::optional<ExtraLineLocator::Index> m_extraIndex;
    ExtraRecord m_extra;
    // Worked out when first asked for, for the vehicle shown.
    mutable std::optional<Original> m_original;
};

} // namespace tarvik
