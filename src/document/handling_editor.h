#pragma once

#include "car_record.h"
#include "document_buffer.h"
#include "field_table.h"
#include "file_state.h"

#include <QObject>
#include <QString>
#include <array>

namespace tarvik {

class Messages;

// All editing state of the program: the loaded text, the record of the vehicle shown, its line
// range, the choice-list positions and the status texts. The main window shows and edits it;
// the locator, the writer, the presets and the batch work on it.
class HandlingEditor : public QObject
{
    Q_OBJECT

public:
    static constexpr int NoPosition = -1;

    explicit HandlingEditor(Messages &messages, QObject *parent = nullptr);

    Messages &messages() const { return m_messages; }
    const DocumentBuffer &buffer() const { return m_buffer; }

    // On failure nothing changes and errorText says why.
    bool loadFile(const QString &directory, const QString &fileName, QString *errorText = nullptr);
    static QString joinPath(const QString &directory, const QString &fileName);
    bool hasLoadedFile() const { return m_fileLoaded; }
    // Where a save writes: handling.cfg beside the file this editor loaded.
    QString savePath() const;

    QString slot(int index) const { return m_record.slot(index); }
    void setSlot(int index, const QString &text);

    QString textStart() const { return m_textStart; }
    QString textEnd() const { return m_textEnd; }
    // True from a successful location until the buffer next changes or another file loads.
    bool rangeFits() const { return m_rangeFits; }

    int choicePosition(int list) const { return m_choicePositions[static_cast<std::size_t>(list)]; }
    // A pick of an entry: writes only that list's code slot.
    void pickChoice(int list, int position);

    int vehicleIndex() const { return m_vehicleIndex; }
    // A pick in the vehicle list: hands the entry to the locator.
    void pickVehicle(int index);

    bool isTabStripEnabled() const { return m_tabStripEnabled; }
    void setTabStripEnabled(bool enabled);

    QString statusText() const { return m_statusText; }
    void setStatusText(const QString &text);
    float progress() const { return m_progress; }
    void setProgress(float value);

    QString getLetterAt(qsizetype from, qsizetype length) const
    {
        return m_buffer.getLetterAt(from, length);
    }
    void getCarSuper(const QString &carname, qint16 maxParams);
    void buildCarLine(double lineStart, double lineEnd, qint16 maxParams, qint16 saving);
    // Shows the success message, or the reason of the failure; the old file stays whole then.
    // Asks first when another program changed the save target since the load or the last save,
    // and writes nothing on "Nein".
    bool saveFile(const QString &filePath, const QString &textToSave);

signals:
    void slotChanged(int index, const QString &text);
    void lineRangeChanged();
    void choicePositionChanged(int list, int position);
    void vehicleIndexChanged(int index);
    void tabStripEnabledChanged(bool enabled);
    void statusTextChanged(const QString &text);
    void progressChanged(float value);
    void fileLoaded();

private:
    void setChoicePosition(int list, int position);
    // The first slot among 0 to 31 whose text would not read back as one value, or -1.
    int firstInvalidSlot() const;

    Messages &m_messages;
    DocumentBuffer m_buffer;
    CarRecord m_record;
    QString m_textStart = QStringLiteral("Text1");
    QString m_textEnd = QStringLiteral("Text1");
    bool m_rangeFits = false;
    std::array<int, fields::choiceLists.size()> m_choicePositions;
    int m_vehicleIndex = NoPosition;
    bool m_tabStripEnabled = true;
    bool m_fileLoaded = false;
    QString m_loadedDirectory;
    FileState m_savedState; // of savePath(), at the load or our last save
    QString m_statusText;
    float m_progress = 0;
};

} // namespace tarvik
