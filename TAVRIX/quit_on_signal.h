#pragma once

namespace tavrix::host {

// SIGINT and SIGTERM end the event loop normally, so that the log is
// flushed and devices are closed as on a regular quit.
void quitOnTerminationSignals();

}  // namespace tavrix::host
