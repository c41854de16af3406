// The picture slide of the Tip of the Day dialog: one step and the drawing
// of its frame into the memory picture, for a 232 x 200 and a 464 x 400
// tip area (the 240 x 320 and 480 x 640 screens).
#include <benchmark/benchmark.h>

#include "app/ui/SlideTransition.h"
#include "platform/gdi/Gdi.h"

namespace {

void SlideStep(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 232 * scale, h = 200 * scale;
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP targetBitmap = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ oldTarget = SelectObject(target, targetBitmap);
  HDC next = CreateCompatibleDC(nullptr);
  HBITMAP nextBitmap = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ oldNext = SelectObject(next, nextBitmap);
  CSlideTransition slide;
  slide.m_interval = 15;
  slide.m_step = w / 10;
  slide.Prepare(target, next, w, h, w, true);
  for (auto _ : state) {
    if (slide.Step()) {
      state.PauseTiming();
      slide.Stop(nullptr);
      slide.Prepare(target, next, w, h, w, true);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(slide.Draw(target));
  }
  SelectObject(target, oldTarget);
  SelectObject(next, oldNext);
  DeleteDC(target);
  DeleteDC(next);
  DeleteObject(targetBitmap);
  DeleteObject(nextBitmap);
}

}  // namespace

BENCHMARK(SlideStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
