#pragma once
// QtGui (Qt 6.4) splits a large fill, an image conversion or a smooth scaling into pieces
// for the global thread pool and waits until every piece is done. The pool makes its
// threads when it is handed work (and again after 30 s idle); a thread it could not make
// keeps its piece and never runs it, and counts as busy for good: the paint waits for
// ever. Under a limit on address space that happens as soon as a large codeplug has taken
// what is left. So the program makes the pool's threads at its start, while memory is
// plentiful, with small stacks, keeps them for good and caps the pool at them.
class QThreadPool;

namespace velmo {

// Makes `pool` (idle, and holding no thread that never started) hold `count` threads of
// `stackBytes` stack, made now and kept for good, and never make another. Returns how
// many of them run. Those the system refused (not begun within `waitMs`) keep their place
// in the pool, counted as busy, so that it never tries them again; but a pool that holds
// one waits for it at its end for ever (QCoreApplication's end does so for the global
// pool), and with none running every task handed to the pool waits for ever.
int KeepPoolThreads(QThreadPool& pool, int count, unsigned stackBytes, int waitMs = 5000);

struct PaintThreads {
    int asked = 0;
    int running = 0;
    bool allRunning() const { return running == asked; }
};

// The program's choice for the global pool that QtGui paints with: a thread for each
// processor, up to four, of 1 MB stack (Qt's deepest piece, a fill of a floating-point
// image, takes about 150 KB). Called once, before anything is painted.
PaintThreads KeepPaintThreads();

} // namespace velmo
