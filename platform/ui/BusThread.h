#pragma once
// Qt's D-Bus connections all run on one thread, made with the first connection, which
// then waits for that thread to take it up. The first is made with the main window's
// menu bar (the desktop theme asks the session bus for a global menu), after the last
// file was reopened: under a limit on address space the system may refuse the thread
// then, and the start-up waits for ever. So the program connects to the session bus, and
// makes that thread, at its start.

namespace velmo {

// Connects when a thread as large as the bus's can be had now; else keeps menu bars from
// asking the bus (they then stay in their windows) and returns false.
bool ConnectSessionBusEarly();

} // namespace velmo
