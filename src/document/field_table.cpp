/*
 * Searches the constant tables from the front, so the first match counts; a miss gives nullptr or
 * nothing.
 */
#include "field_table.h"

namespace tarvik::fields {

const Field *fieldForSlot(int slot)
{
    for (const Field &field : table) {
        if (field.slot == slot)
            return &field;
    }
    return nullptr;
}

std::optional<int> positionForCode(int list, QStringView code)
{
    const ChoiceList &choices = choiceLists[static_cast<std::size_t>(list)];
    // "0" gives place 1, while "1", "00" or an empty code gives 0, so this list never yields
    // nothing.
    if (list == AbsList)
        return code == u"0" ? 1 : 0;
    for (std::size_t i = 0; i < choices.entries.size(); ++i) {
        if (choices.entries[i].code == code)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> choiceListOfSlot(int slot)
{
    for (std::size_t list = 0; list < choiceLists.size(); ++list) {
        if (choiceLists[list].codeSlot == slot)
            return static_cast<int>(list);
    }
    return std::nullopt;
}

} // namespace tarvik::fields
