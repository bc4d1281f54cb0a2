// What the event log's bus records cost a raise. A raise always counts itself (for expect-event) and checks
// for a watcher; only with the event log attached does it format and write a record.
//
//   BM_Raise/0  setCurrentPos-like raise to one handler, no event log (the game's normal path)
//   BM_Raise/1  the same with the event log attached and written to /dev/null
#include <benchmark/benchmark.h>

#include <string>

#include "core/EventManager.h"
#include "driver/EventLog.h"
#include "platform/Log.h"

namespace {

struct Listener {
    int sum = 0;
    void OnLocation(int place) { sum += place; }
};

void BM_Raise(benchmark::State& state) {
    EventManager::ClearAll();
    Listener listener;
    EventManager::setLocation.Add(&listener, &Listener::OnLocation);
    driver::EventLogFile log;
    std::string error;
    if (state.range(0) && !log.Open("/dev/null", error)) state.SkipWithError(error.c_str());
    int place = 0;
    for (auto _ : state) {
        EventManager::setLocation.Raise(place++ % 5 + 1);
        benchmark::DoNotOptimize(listener.sum);
    }
    EventManager::ClearAll();
}
BENCHMARK(BM_Raise)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
