#pragma once
// What the start-up freed, given back to the system once the window has
// settled: glibc keeps freed heap pages (in every thread's arena) until asked.

class QQuickWindow;

namespace tavrix::host {

// Once, after the window has drawn nothing for a second since the start (or
// since its last frame): the freed heap of all arenas is returned.
void trimHeapWhenSettled(QQuickWindow& window);

}  // namespace tavrix::host
