#pragma once

#include "files/messages.h"

namespace tarvik {

// The real messages: a modal box with the program's caption and one OK button, or "Ja" and
// "Nein" (and "Abbrechen") for a question.
class MessageBoxMessages : public Messages
{
public:
    void show(const QString &text, MessageIcon icon,
              const QString &informativeText = QString()) override;
    bool ask(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
};

} // namespace tarvik
