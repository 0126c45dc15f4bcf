#pragma once
// The work of an event that may pause for frames. An animated sequence (the
// U-turn, the look at the enemy, the transfer, the hyperspace, the game-over
// fade) is written as the loop it is, `do { ...; co_await NextFrame(); }
// while (elapsed <= 4000);`, and every call on the way down to it (the
// event, the tick, the paint, the game frame, the action) is a coroutine of
// this type that awaits the one below. A call that never reaches a
// NextFrame runs to its end before it returns, like a plain function; one
// that does pauses whole, from the sequence up to the event, and hands the
// control back to the message loop. Whoever holds the outermost Steps (the
// door) paints the next frame, lets the loop run, and resumes it: the code
// after each co_await runs then, exactly where the nested call returned.
#include <coroutine>
#include <cstddef>
#include <exception>

class [[nodiscard]] Steps {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Steps() = default;
    Steps(Steps&& other) noexcept;
    Steps& operator=(Steps&& other) noexcept;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    // A chain dropped while paused is destroyed with everything it awaits.
    ~Steps();

    // Ran to its end (or is empty): nothing more to step.
    bool Done() const { return !Call || Call.done(); }
    // The outermost holder's step: goes on from where the chain paused, until
    // it pauses at its next frame or ends. An error the chain raised comes
    // out here, once it has ended.
    void Resume();
    // An error the chain ended with, raised again (none: nothing happens).
    void RaiseError();

    // Awaiting a Steps from another coroutine of this type.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume();

    struct promise_type {
        Handle Awaiting; // the call one up, while it awaits this one
        Handle Awaited;  // the call one down, while this one awaits it
        std::exception_ptr Error;

        Steps get_return_object() { return Steps(Handle::from_promise(*this)); }
        // Eager: a call starts at once, as a plain call would.
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            // Back to the call that awaits this one, if one does yet.
            struct ToAwaiting {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    Handle up = h.promise().Awaiting;
                    if (up)
                        return up;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToAwaiting{};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
        // The frames of the calls of every frame come from a pool, so a
        // frame allocates nothing once the first few have run.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

  private:
    explicit Steps(Handle h) : Call(h) {}
    Handle Call;
};

// Pauses the whole chain until the next frame of the sequence has been
// painted and the message loop has had its turn.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// Runs a chain to its end, with frame (if any) between two of its steps: for
// the callers that are not the event loop (the tests, a benchmark, a frame
// of a sequence that starts another). An error it ended with is raised.
void RunToEnd(Steps steps, void (*frame)() = nullptr);
