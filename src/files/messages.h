#pragma once

#include <QString>

namespace tarvik {

enum class MessageIcon { None, Information, Warning, Critical };

enum class Answer { Yes, No, Cancel };

// Every message and question the program shows goes through this, so tests can record and
// answer instead of blocking.
class Messages
{
public:
    virtual ~Messages() = default;
    // Returns only once the user has closed the message: callers rely on that order. The
    // informative text, shown below the message, names what the message is about.
    virtual void show(const QString &text, MessageIcon icon,
                      const QString &informativeText = QString()) = 0;
    // A question with the buttons "Ja" and "Nein"; true for "Ja". "Nein" is the default and the
    // answer of Escape, so a hasty Enter never overwrites anything.
    virtual bool ask(const QString &text) = 0;
    // A question with the buttons "Ja", "Nein" and "Abbrechen". "Ja" is the default, so Enter
    // keeps the work; "Abbrechen" is the answer of Escape and of the close box.
    virtual Answer askYesNoCancel(const QString &text) = 0;
};

} // namespace tarvik
