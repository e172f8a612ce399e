#include "multituning.h"

#include "document/car_record.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/messages.h"
#include "document/numeric_value.h"
#include "settings/settings_store.h"

namespace tarvik::multituning {

float progressAfter(int i, int n)
{
    return static_cast<float>(i * (100.0 / (n - 1)));
}

bool storedValuesAreWhole(HandlingEditor &editor, const SettingsStore &store)
{
    // A value that is not one token would be refused once for every vehicle: refuse it once.
    for (const BatchStep &step : batch) {
        if (step.settingKey.isEmpty())
            continue;
        const QString value = store.getSetting(Application.toString(), Section.toString(),
                                               step.settingKey.toString());
        if (!CarRecord::isWholeValue(value)) {
            const fields::Field *field = fields::fieldForSlot(step.slot);
            editor.messages().show(
                QStringLiteral("Der gespeicherte Multituning-Wert für „%1“ ist kein einzelner "
                               "Wert. Es wurde nichts geändert.")
                    .arg(field ? field->caption.toString() : step.settingKey.toString()),
                MessageIcon::Critical);
            return false;
        }
    }
    return true;
}

void writeEveryVehicle(HandlingEditor &editor, const SettingsStore &store)
{
    const QString remembered = editor.statusText();
    const int n = static_cast<int>(fields::vehicles.size());
    for (int i = 0; i < n; ++i) {
        const QString carname = fields::vehicles[static_cast<std::size_t>(i)].toString();
        editor.getCarSuper(carname, 33);
        for (const BatchStep &step : batch) {
            editor.setSlot(step.slot,
                           step.settingKey.isEmpty()
                               ? step.fixedText.toString()
                               : store.getSetting(Application.toString(), Section.toString(),
                                                  step.settingKey.toString()));
        }
        editor.buildCarLine(numericValue(editor.textStart()), numericValue(editor.textEnd()), 32,
                            0);
        editor.setProgress(progressAfter(i, n));
        editor.setStatusText(carname + QStringLiteral(" wird modifiziert..."));
    }
    editor.setStatusText(remembered);
}

void tuning(HandlingEditor &editor, const SettingsStore &store)
{
    // Without a loaded file a save would write the start-up text over the user's file.
    if (!editor.hasLoadedFile() || !storedValuesAreWhole(editor, store))
        return;
    writeEveryVehicle(editor, store);
    editor.saveFile(editor.savePath(), editor.buffer().text());
}

} // namespace tarvik::multituning
