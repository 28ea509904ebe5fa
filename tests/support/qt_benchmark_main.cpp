// The main of a benchmark whose cases need widgets, fonts or pictures: the application object
// lives for the whole run.
#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
