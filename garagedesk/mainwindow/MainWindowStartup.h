#pragma once

// Puts the main window into the start-up: registers the editor components, installs the windows
// the start-up opens after sign-in (the main window and the alert window) and the add-on runner
// the main window opens for its menu items. The program calls it once before Main.
void installMainWindow();
// The add-on runner of the plug-in folder for the main window's runner items (program 100027).
void installPluginRunWindow();
