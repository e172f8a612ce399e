#include "program_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace tarvik {

namespace {

using namespace Qt::StringLiterals;

constexpr QStringView family = u"MS Sans Serif";

#ifndef Q_OS_WIN
// Where Debian's fonts-wine puts its TrueType twin of the bitmap font: drawn to its metrics, so
// every caption and hint fits its label as the layout means it to.
constexpr QStringView twinFile = u"/usr/share/wine/fonts/ms_sans_serif.ttf";

bool systemHas(const QString &name)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.cbegin(), families.cend(), [&](const QString &candidate) {
        return candidate.compare(name, Qt::CaseInsensitive) == 0;
    });
}
#endif

} // namespace

QFont programFont()
{
    static const bool prepared = [] {
#ifndef Q_OS_WIN
        // Windows brings its own; elsewhere the twin stands in when the desktop has none.
        if (!systemHas(family.toString()))
            QFontDatabase::addApplicationFont(twinFile.toString());
#endif
        // In the order of their metrics' likeness: the TrueType successor of the bitmap font,
        // then the font whose widths Liberation Sans shares, which Debian and most Linux
        // desktops have.
        QFont::insertSubstitutions(
            family.toString(),
            QStringList{u"Microsoft Sans Serif"_s, u"Arial"_s, u"Liberation Sans"_s});
        return true;
    }();
    Q_UNUSED(prepared);
    return QFont(family.toString(), 8);
}

} // namespace tarvik
