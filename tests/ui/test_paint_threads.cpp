// The thread pool QtGui paints with: its threads made at once and none later, the threads
// the system refused keeping their place, and stacks deep enough for Qt's pieces.
#include "platform/ui/PaintThreads.h"
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace velmo;

namespace {

// Time enough for a thread to begin on a busy machine; a call waits that long only for
// threads that were refused.
constexpr int kAmpleMs = 10'000;

// A pool holding a thread that never started waits for it at its end for ever: such a
// pool is kept to the end of the process.
void keepForGood(QThreadPool* pool)
{
    // Never destroyed, so the pools stay reachable to the end (no leak to report).
    static auto* pools = new std::vector<QThreadPool*>;
    pools->push_back(pool);
}

// Until no more than `busy` of the pool's threads are busy (the others wait for work).
bool settles(const QThreadPool& pool, int busy = 0)
{
    QElapsedTimer t;
    t.start();
    while (pool.activeThreadCount() > busy) {
        if (t.elapsed() > 10'000) return false;
        QThread::msleep(1);
    }
    return true;
}

// More tasks at once than the pool has threads, each taking a while: true when all ran.
bool runsABurst(QThreadPool& pool)
{
    constexpr int tasks = 24;
    auto done = std::make_shared<QSemaphore>();   // a task left behind may still run later
    for (int i = 0; i < tasks; ++i)
        pool.start([done] {
            QThread::msleep(2);
            done->release();
        });
    return done->tryAcquire(tasks, 10'000);
}

} // namespace

TEST(PaintThreads, ThePoolMakesItsThreadsAtOnceAndNeverLater)
{
    auto* pool = new QThreadPool;
    ASSERT_EQ(KeepPoolThreads(*pool, 3, 256 * 1024, kAmpleMs), 3);
    EXPECT_EQ(pool->expiryTimeout(), -1);   // nor again after a long idle time
    ASSERT_TRUE(settles(*pool));
    // From here on the system refuses every new thread of this pool (a stack below the
    // least): a thread the pool tried to make would take its task with it.
    pool->setStackSize(1);
    EXPECT_TRUE(runsABurst(*pool));
    if (HasFailure())
        keepForGood(pool);
    else
        delete pool;
}

// The system makes two threads and refuses the next two: the two run every task the pool
// is handed, the refused ones are not tried again. And when it makes none, none is told.
TEST(PaintThreads, ThreadsTheSystemRefusedKeepTheirPlace)
{
    auto* pool = new QThreadPool;
    keepForGood(pool);
    ASSERT_EQ(KeepPoolThreads(*pool, 2, 256 * 1024, kAmpleMs), 2);
    ASSERT_TRUE(settles(*pool));
    EXPECT_EQ(KeepPoolThreads(*pool, 4, 1, 2000), 2);   // waits the whole time for the refused two
    EXPECT_TRUE(settles(*pool, 2));   // the refused two count as busy for good
    EXPECT_TRUE(runsABurst(*pool));

    auto* none = new QThreadPool;
    keepForGood(none);
    EXPECT_EQ(KeepPoolThreads(*none, 2, 1, 100), 0);
}

// Qt's deepest pieces, fills and scalings of floating-point images, fit the stacks of the
// program's paint threads (the test program makes them as the program does).
TEST(PaintThreads, QtsPiecesFitTheirStacks)
{
    QImage texture(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) texture.setPixel(x, y, qRgba(x, y, x ^ y, (x + y) & 255));
    QImage image(1200, 900, QImage::Format_RGBA32FPx4_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QLinearGradient linear(0, 0, 0, image.height());
        linear.setColorAt(0, QColor(255, 0, 0, 128));
        linear.setColorAt(1, Qt::blue);
        QRadialGradient radial(600, 450, 500);
        radial.setColorAt(0, Qt::green);
        radial.setColorAt(1, QColor(0, 0, 0, 100));
        p.fillRect(image.rect(), linear);
        p.fillRect(image.rect(), radial);
        p.setTransform(QTransform().rotate(17).scale(3.3, 2.9));
        p.drawImage(QPointF(10, 10), texture);
    }
    const QImage scaled = image.scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage converted = scaled.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(converted.size(), QSize(1600, 1200));
    EXPECT_NE(converted.pixel(800, 600), converted.pixel(10, 10));
}
