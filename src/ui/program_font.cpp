#include "program_font.h"

#include "outline_cache.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tarvik {

namespace {

using namespace Qt::StringLiterals;

constexpr QStringView family = u"MS Sans Serif";

#ifndef Q_OS_WIN
// Where Debian's fonts-wine puts its TrueType twin of the bitmap font: drawn to its metrics, so
// every caption and hint fits its label as the layout means it to.
constexpr QStringView twinFile = u"/usr/share/wine/fonts/ms_sans_serif.ttf";

// Its strike for 8 pt on a 96 dpi screen, 13 pixels high, as outlines, so that it grows with the
// screen's scale; the bitmaps as they are where that cannot be done. Qt asks for 8 pt by the
// whole pixel size, 11.
// Made once and kept in the user's cache folder, read from there at every later start.
void addTwin()
{
    if (!QFile::exists(twinFile.toString()))
        return;
    const QByteArray outlined = cachedOutlinedFont(twinFile.toString(), outlineCacheFile(), 13, 11);
    if (outlined.isEmpty() || QFontDatabase::addApplicationFontFromData(outlined) < 0)
        QFontDatabase::addApplicationFont(twinFile.toString());
}
#endif

bool systemHas(const QString &name)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.cbegin(), families.cend(), [&](const QString &candidate) {
        return candidate.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QFont programFont()
{
    static const QStringList families = [] {
#ifdef Q_OS_WIN
        // Windows' own MS Sans Serif is a bitmap font, which Qt asks of Windows by its cell
        // height as if that were its character height: one size too large. Its TrueType
        // successor has its metrics; Tahoma, which Wine has too, shows every glyph where Wine's
        // stand-in for Arial loses "I" and "!".
        QStringList chosen;
        if (!QFontDatabase::isScalable(family.toString())) {
            for (const QString &successor : {u"Microsoft Sans Serif"_s, u"Tahoma"_s}) {
                if (systemHas(successor))
                    chosen.append(successor);
            }
        }
        chosen.append(family.toString());
        QFont::insertSubstitutions(family.toString(), QStringList{u"Arial"_s});
        return chosen;
#else
        // Elsewhere the twin stands in when the desktop has none. After it, in the order of
        // their metrics' likeness: the TrueType successor of the bitmap font, then the font
        // whose widths Liberation Sans shares, which Debian and most Linux desktops have.
        if (!systemHas(family.toString()))
            addTwin();
        QFont::insertSubstitutions(
            family.toString(),
            QStringList{u"Microsoft Sans Serif"_s, u"Arial"_s, u"Liberation Sans"_s});
        return QStringList{family.toString()};
#endif
    }();
    QFont font(family.toString(), 8);
    font.setFamilies(families);
#ifndef Q_OS_WIN
    // Whole pixels only: a glyph of squares placed between two pixels would blur.
    font.setHintingPreference(QFont::PreferFullHinting);
#endif
    // Every property set, the ones left at their defaults too: a control takes each of them from
    // its window, none from the font a desktop theme gives its kind of control.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

void useProgramFont(QWidget *widget)
{
    const QFont font = programFont();
    // A font of bitmaps only, where the twin could not be drawn as outlines, keeps its pixel size
    // under a scaled painter when it is the application's; the windows have it anyway.
    if (QFontDatabase::isScalable(font.families().constFirst()) && QApplication::font() != font)
        QApplication::setFont(font);
    // A desktop theme has fonts of its own for labels, buttons, menus and the like, which Qt
    // gives those controls over the application's font, and it may replace the application's
    // font once the program runs (qt6ct does, KDE when the user picks another). A font set on the
    // window itself wins over both in every control of the window.
    if (widget)
        widget->setFont(font);
}

QWidget *withProgramFont(QWidget *parent)
{
    useProgramFont(nullptr);
    return parent;
}

} // namespace tarvik
