#include "program_font.h"

#include <QApplication>
#include <QStringList>

namespace tarvik {

QFont programFont()
{
    using namespace Qt::StringLiterals;
    // In the order of their metrics' likeness: the TrueType twin of the bitmap font, then the
    // font whose widths Liberation Sans shares, which Debian and most Linux desktops have.
    static const bool substituted = [] {
        QFont::insertSubstitutions(
            u"MS Sans Serif"_s,
            QStringList{u"Microsoft Sans Serif"_s, u"Arial"_s, u"Liberation Sans"_s});
        return true;
    }();
    Q_UNUSED(substituted);
    return QFont(u"MS Sans Serif"_s, 8);
}

void useProgramFont()
{
    const QFont font = programFont();
    if (QApplication::font() != font)
        QApplication::setFont(font);
}

QWidget *withProgramFont(QWidget *parent)
{
    useProgramFont();
    return parent;
}

} // namespace tarvik
