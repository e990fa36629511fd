// The game in a browser page: the data folder from browser storage, the canvas window, the
// session and its frames, and the page's query hook for tests and tools.
#pragma once

struct CommandLine;

/// Sets the page's game going and returns at once; frames then run for the life of the page.
int RunWeb(const CommandLine& cl);
