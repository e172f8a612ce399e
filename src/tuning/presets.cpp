/*
 * Writes a preset's fixed texts through the editor, one slot after another, in step order.
 */
#include "presets.h"

#include "document/handling_editor.h"

namespace tarvik::presets {

void apply(HandlingEditor &editor, const Preset &preset)
{
    for (const Step &step : preset.steps)
        editor.setSlot(step.slot, step.text.toString());
}

} // namespace tarvik::presets
