#pragma once

#include <QStringList>
#include <QStringView>

namespace tarvik {

// The vehicles a file offers to pick: the fixed list's 79 in their order, then every other
// vehicle of the file in the file's order, once each. A vehicle of the file is the first token of
// a line with values of its own (boats, bikes, aircraft, a mod's additions), or the identifier of
// a boat, bike or flying line, which may stand without a line of its own.
QStringList vehicleList(QStringView text);

} // namespace tarvik
