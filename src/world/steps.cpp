#include "world/steps.h"

#include <array>
#include <cstddef>
#include <new>
#include <utility>

namespace {
// Freed coroutine frames by size, in steps of 64 bytes, each list linked
// through the blocks' first bytes. The game's calls run on the window thread
// alone; each thread keeps its own lists all the same.
constexpr std::size_t Grain = 64;
constexpr std::size_t Classes = 32; // frames up to 2 KiB; larger ones go to the heap
struct FreeBlock {
    FreeBlock* Next;
};
// The frames of finished sequences, kept for the next.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
thread_local std::array<FreeBlock*, Classes> FreeFrames{};

std::size_t SizeClass(std::size_t size) {
    return (size + Grain - 1) / Grain;
}
} // namespace

void* Steps::promise_type::operator new(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c >= Classes)
        return ::operator new(size);
    if (FreeBlock* b = FreeFrames[c]) {
        FreeFrames[c] = b->Next;
        return b;
    }
    return ::operator new(c* Grain);
}

void Steps::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = SizeClass(size);
    if (c >= Classes) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->Next = FreeFrames[c];
    FreeFrames[c] = b;
}

Steps::Steps(Steps&& other) noexcept : Call(std::exchange(other.Call, {})) {}

Steps& Steps::operator=(Steps&& other) noexcept {
    if (this != &other) {
        if (Call)
            Call.destroy();
        Call = std::exchange(other.Call, {});
    }
    return *this;
}

Steps::~Steps() {
    if (Call)
        Call.destroy();
}

void Steps::Resume() {
    if (Done())
        return;
    // The innermost call is the one paused at its NextFrame.
    Handle inner = Call;
    while (inner.promise().Awaited)
        inner = inner.promise().Awaited;
    inner.resume();
    if (Done())
        RaiseError();
}

void Steps::RaiseError() {
    if (Call && Call.done() && Call.promise().Error)
        std::rethrow_exception(std::exchange(Call.promise().Error, nullptr));
}

void Steps::await_suspend(Handle awaiting) noexcept {
    Call.promise().Awaiting = awaiting;
    awaiting.promise().Awaited = Call;
}

void Steps::await_resume() {
    if (!Call)
        return;
    if (Call.promise().Awaiting)
        Call.promise().Awaiting.promise().Awaited = {};
    RaiseError();
}

void RunToEnd(Steps steps, void (*frame)()) {
    steps.RaiseError();
    while (!steps.Done()) {
        if (frame)
            frame();
        steps.Resume();
    }
}
