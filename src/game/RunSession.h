// RunSession: what the game keeps from one scene to the next while the program runs. The scene's
// builder owns it and hands it to each controller it makes; a new builder (a new program, a new
// engine in a test) starts a new session.
#pragma once

struct RunSession {
    // Set when a run begins; never cleared. A controller that finds it set on its first frame
    // begins a run at once instead of showing the start screen.
    bool GameStarted = false;
};
