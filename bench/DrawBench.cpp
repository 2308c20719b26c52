// SPDX-License-Identifier: MIT
// One Draw command on an offscreen drawing window, and an axis near 0 and
// far from it. Run with QT_QPA_PLATFORM=offscreen.
#include "ControlPanel.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

namespace {

class Program : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (!Control_Panel)
            Application.CreateForm(Control_Panel);
    }
};

BENCHMARK_F(Program, DrawCommand)(benchmark::State& state)
{
    for (auto _ : state)
        Control_Panel->Transformation(nullptr);
}

// The first Draw on a white picture: each of its four operations builds the
// picture's parts anew, where a Draw again finds them all there already.
BENCHMARK_F(Program, FirstDrawCommand)(benchmark::State& state)
{
    for (auto _ : state) {
        Draw2D->FillBackground(255, 255, 255);
        Draw2D->Image1->Canvas().Pen.Width = 1;
        Control_Panel->Transformation(nullptr);
    }
}

void Axis(benchmark::State& state, double min, double max)
{
    if (!Control_Panel)
        Application.CreateForm(Control_Panel);
    Draw2D->SetWorldWindow(min, max, -1, 13);
    for (auto _ : state)
        Draw2D->DrawXAxis(min, max, 0, 255, 0, 0);
}

BENCHMARK_CAPTURE(Axis, Near, -2.0, 9.0);
BENCHMARK_CAPTURE(Axis, FarFromZero, 1e9, 1e9 + 11);

// The search for the ticks alone, without the labels' text.
void Ticks(benchmark::State& state, double min, double max)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DecimalTicks(min, max));
}

BENCHMARK_CAPTURE(Ticks, Near, -2.0, 9.0);
BENCHMARK_CAPTURE(Ticks, FarFromZero, 1e9, 1e9 + 11);

}  // namespace

int main(int argc, char** argv)
{
    Application.Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application.Shutdown();
}
