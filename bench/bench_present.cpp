// The path from a finished 8-bit frame to the window's backing picture: the
// colour table, the row order, the scaling and the painting, per render
// size and window size. "Indexed" is the way a frame used to go (a fresh
// indexed image per frame, scaled by the painter); "Presented" is the
// window's own path (one kept picture, a colour look-up table, scaled in the
// same pass, then one unscaled copy); "Written" is the same without the
// copy, straight into the window's pixels, as the window does where it can.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstring>
#include <vector>

#include "frontend/frame_presenter.h"

namespace {
struct Size {
    int W, H;
};
constexpr Size Frames[] = {{320, 240}, {640, 480}, {1280, 1024}};
constexpr Size Windows[] = {{395 - 8, 332 - 46}, {1280, 1024}, {1920, 1080}};

struct Frame {
    std::vector<uint8_t> Pixels, Table;
    FrameImage Image;
    Frame(int w, int h) : Pixels(static_cast<size_t>(w) * h), Table(1024) {
        for (size_t i = 0; i < Pixels.size(); ++i)
            Pixels[i] = static_cast<uint8_t>(i * 7 + i / 97);
        for (int i = 0; i < 256; ++i) {
            Table[4 * i] = static_cast<uint8_t>(i);
            Table[4 * i + 1] = static_cast<uint8_t>(255 - i);
            Table[4 * i + 2] = static_cast<uint8_t>(i * 3);
        }
        Image = FrameImage{Pixels.data(), w, h, Table.data()};
    }
};

QImage IndexedCopy(const FrameImage& frame) {
    QImage image(frame.Width, frame.Height, QImage::Format_Indexed8);
    for (int y = 0; y < frame.Height; ++y)
        std::memcpy(image.scanLine(y),
                    frame.Pixels + static_cast<size_t>(frame.Height - 1 - y) * frame.Width,
                    static_cast<size_t>(frame.Width));
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = frame.ColourTable + 4 * i;
        colours[i] = qRgb(e[2], e[1], e[0]);
    }
    image.setColorTable(colours);
    return image;
}

void Args(benchmark::internal::Benchmark* b) {
    for (int f = 0; f < 3; ++f)
        for (int w = 0; w < 3; ++w)
            b->Args({f, w});
}

void SetLabel(benchmark::State& state, Size f, Size w) {
    state.SetLabel(std::to_string(f.W) + "x" + std::to_string(f.H) + " in " + std::to_string(w.W) +
                   "x" + std::to_string(w.H));
}

void BM_PresentIndexed(benchmark::State& state) {
    Size f = Frames[state.range(0)], w = Windows[state.range(1)];
    Frame frame(f.W, f.H);
    QImage window(w.W, w.H, QImage::Format_RGB32);
    for (auto _ : state) {
        QImage image = IndexedCopy(frame.Image);
        QPainter p(&window);
        p.fillRect(window.rect(), Qt::black);
        p.drawImage(QRect(0, 0, w.W, w.H), image, QRect(0, 0, f.W - 1, f.H - 1));
        benchmark::DoNotOptimize(window.constBits());
    }
    SetLabel(state, f, w);
}
BENCHMARK(BM_PresentIndexed)->Apply(Args)->Unit(benchmark::kMicrosecond);

void BM_Presented(benchmark::State& state) {
    Size f = Frames[state.range(0)], w = Windows[state.range(1)];
    Frame frame(f.W, f.H);
    QImage window(w.W, w.H, QImage::Format_RGB32);
    FramePresenter presenter;
    for (auto _ : state) {
        const QImage& picture =
            presenter.Present(frame.Image, QRect(0, 0, f.W - 1, f.H - 1), QSize(w.W, w.H));
        QPainter p(&window);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), picture);
        benchmark::DoNotOptimize(window.constBits());
    }
    SetLabel(state, f, w);
}
BENCHMARK(BM_Presented)->Apply(Args)->Unit(benchmark::kMicrosecond);

// The window's path where Qt paints into a plain image at a whole device
// pixel: the frame kept, then written straight into the window's pixels.
void BM_WrittenIntoTheWindow(benchmark::State& state) {
    Size f = Frames[state.range(0)], w = Windows[state.range(1)];
    Frame frame(f.W, f.H);
    QImage window(w.W, w.H, QImage::Format_RGB32);
    FramePresenter presenter;
    for (auto _ : state) {
        presenter.Keep(frame.Image, QRect(0, 0, f.W - 1, f.H - 1), QSize(w.W, w.H));
        presenter.Write(QRect(0, 0, w.W, w.H), reinterpret_cast<uint32_t*>(window.bits()),
                        static_cast<size_t>(window.bytesPerLine()) / 4);
        benchmark::DoNotOptimize(window.constBits());
    }
    SetLabel(state, f, w);
}
BENCHMARK(BM_WrittenIntoTheWindow)->Apply(Args)->Unit(benchmark::kMicrosecond);

// A fitted frame: as large as the window, shown one to one.
void BM_FittedWritten(benchmark::State& state) {
    Size w = Windows[state.range(1)];
    Frame frame(w.W, w.H);
    QImage window(w.W, w.H, QImage::Format_RGB32);
    FramePresenter presenter;
    const bool straight = state.range(0) != 0;
    for (auto _ : state) {
        if (straight) {
            presenter.Keep(frame.Image, QRect(0, 0, w.W, w.H), QSize(w.W, w.H));
            presenter.Write(QRect(0, 0, w.W, w.H), reinterpret_cast<uint32_t*>(window.bits()),
                            static_cast<size_t>(window.bytesPerLine()) / 4);
        } else {
            const QImage& picture =
                presenter.Present(frame.Image, QRect(0, 0, w.W, w.H), QSize(w.W, w.H));
            QPainter p(&window);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), picture);
        }
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetLabel(std::string(straight ? "written" : "picture, then copied") + " " +
                   std::to_string(w.W) + "x" + std::to_string(w.H));
}
BENCHMARK(BM_FittedWritten)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
