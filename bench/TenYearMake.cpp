// Makes the ten-year account set on every backend (or finds it kept) and says how long that took:
//   gd_tenyear_make [scale]      scale 1 is the full size
// The kept sets are what the ten-year benchmarks open.

#include "TenYearAccountSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double scale = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    if (scale <= 0) {
        fprintf(stderr, "usage: gd_tenyear_make [scale > 0]\n");
        return 2;
    }
    int failures = 0;
    for (const QString& backend : TestDatabase::backends()) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<TestDatabase> database = TenYearAccountSet::open(backend, scale);
        if (!database->isReady()) {
            fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(database->error()));
            ++failures;
            continue;
        }
        printf("%s: %s at scale %g ready in %.1f s\n", qPrintable(backend), qPrintable(TenYearAccountSet::key(scale)), scale,
               double(timer.elapsed()) / 1000.0);
        fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}
