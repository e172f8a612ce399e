/*
 * Each box carries its tool tip and marks as three text properties, and the public setters all
 * pass through setPart(), which stores one part and lets refresh() rebuild the whole. A mark
 * follows from its text: it is on exactly while that part is not empty.
 */
#include "number_mark.h"

#include "document/number_reading.h"
#include "look.h"

#include <QVariant>
#include <QWidget>

namespace tarvik {

namespace {

// The properties that hold each part, so that one part can change without the others.
constexpr char OwnTip[] = "ownToolTip";
constexpr char MisreadTip[] = "misreadHint";
constexpr char OriginalTip[] = "originalHint";

void refresh(QWidget *box)
{
    QStringList lines;
    for (const char *part : {OwnTip, MisreadTip, OriginalTip}) {
        const QString line = box->property(part).toString();
        if (!line.isEmpty())
            lines.append(line);
    }
    const QString tip = lines.join(u'\n');
    const bool misread = !box->property(MisreadTip).toString().isEmpty();
    const bool changed = !box->property(OriginalTip).toString().isEmpty();
    if (box->toolTip() != tip)
        box->setToolTip(tip);
    // An unset property reads as false, so a box that was never marked is not repainted when only
    // its own tip changes.
    if (box->property("misread").toBool() == misread
        && box->property("changed").toBool() == changed)
        return;
    box->setProperty("misread", misread);
    box->setProperty("changed", changed);
    look::paintMarks(box, misread, changed);
}

void setPart(QWidget *box, const char *part, const QString &text)
{
    if (box->property(part).toString() == text)
        return;
    box->setProperty(part, text);
    refresh(box);
}

} // namespace

void markMisread(QWidget *box, QStringView text, fields::Number kind)
{
    markWithHint(box, misreadHint(text, kind));
}

void markWithHint(QWidget *box, const QString &hint)
{
    setPart(box, MisreadTip, hint);
}

void markOriginal(QWidget *box, const QString &original)
{
    // The prefix alone would count as text and switch the mark on, so an empty original has to
    // stay empty.
    setPart(box, OriginalTip,
            original.isEmpty() ? QString() : QStringLiteral("Im Original: ") + original);
}

void setOwnToolTip(QWidget *box, const QString &tip)
{
    setPart(box, OwnTip, tip);
}

} // namespace tarvik
