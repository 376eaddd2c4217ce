#pragma once

// How an editor opens a program (Ux_Init) and how a picker asks the host to open a card
// (EditForm's plType: New or Edit).
enum OpenMode : int {
    OpenModePlain = 0,
    OpenModeNew = 1,
    OpenModeEdit = 2,
    OpenModeView = 3,
};
