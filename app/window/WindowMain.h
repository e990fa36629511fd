// The game in a window: the entry the program calls when no --headless is given. On the desktop it
// lives in a module of its own (shelfcrew-window.so) that the program loads only then, so the
// headless program links no window, GL or audio library; builds without modules link it in.
#pragma once

struct CommandLine;

/// Opens the window, boots the game and plays until the window closes (or the script ends).
/// Returns the program's exit code: 0, or 2 after a message on stderr.
int RunWindow(const CommandLine& commandLine);

/// The module's exported entry: RunWindow under a C name that dlsym can find.
extern "C" int ShelfCrewRunWindow(const CommandLine* commandLine);
/// The name ShelfCrewRunWindow is looked up by.
inline constexpr const char* kWindowEntryName = "ShelfCrewRunWindow";
