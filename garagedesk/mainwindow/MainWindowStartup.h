#pragma once

// Puts the main window into the start-up: registers the editor components and installs the
// windows the start-up opens after sign-in (the main window and the alert window). The program
// calls it once before Main.
void installMainWindow();
