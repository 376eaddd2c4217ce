#pragma once

struct LogRecord;

// The log's warnings and errors in front of the user: for many refusals (a wrong password at
// sign-in) the record is the only report there is. The program installs this as the log writer's
// user notice at the log step of its start and takes it away when the run ends.
class LogBoxes
{
public:
    static void install();
    static void uninstall();

    // A message box titled with the record's source (the program's title for a record that has
    // none of its own), with the warning or the error icon. Only on
    // the user-interface thread of a program with windows: elsewhere there is no event loop to
    // run a box, and the record is only written.
    static void show(const LogRecord& record);
};
