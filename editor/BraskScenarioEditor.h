#pragma once

// Program start: the application, the main window and its dialogs, the scenario named on
// the command line, the message loop. Answers the exit code.
int RunScenarioEditor(int argc, char **argv);
