#pragma once

#include <QString>

// One dialog as the dialog service showed it (or, in scripted mode, pretended to show it).
struct ShownDialog
{
    enum Kind { MessageBox, InputBox, ModalWindow };

    Kind kind = MessageBox;
    QString text;           // message or prompt
    QString title;          // as displayed: an empty title has already become the application title
    int icon = 0;           // the icon flag of DialogService::Style (16, 32, 48, 64) or 0
    int buttons = 0;        // the buttons flag of DialogService::Style (0 to 5)
    int defaultButton = 0;  // 0, 256 or 512
    int result = 0;         // DialogService::Result for a message box; the window's result for a modal window
    QString input;          // input box: the answer (empty when cancelled)
    bool accepted = true;   // input box: false when cancelled
    QString windowName;     // modal window: its objectName, or its class name when it has none
    bool heldLocks = false; // it came up while this thread held a write transaction (no audit's question)
};
