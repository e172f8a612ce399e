#pragma once

#include <QString>

namespace tarvik {

enum class MessageIcon { None, Information, Warning, Critical };

// Every message the program shows goes through this, so tests can record instead of blocking.
class Messages
{
public:
    virtual ~Messages() = default;
    // Returns only once the user has closed the message: callers rely on that order.
    virtual void show(const QString &text, MessageIcon icon) = 0;
};

} // namespace tarvik
