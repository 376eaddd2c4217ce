#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Hands a file or an address to the program the desktop associates with it.
class Shell
{
public:
    // True when the desktop took it. Only an existing file, or an address of the http, https,
    // mailto or file scheme (the last naming an existing file), is passed on; anything else is
    // refused without running anything. A file of a type the desktop names no program for is not
    // passed on either.
    static bool open(const QString& fileOrAddress);

    // The address open() would pass on, or an empty QUrl when it would refuse.
    static QUrl urlFor(const QString& fileOrAddress);

    // Tests set a handler that receives the address instead of the desktop; an empty handler
    // restores the desktop.
    using Handler = std::function<bool(const QUrl& url)>;
    static void setHandler(Handler handler);
};
