#pragma once
// The program's shared state is read through const references and written
// only by the unit that owns it. A test sets up its situation through the
// operations the game runs (the floors' setters, the loading's hand-overs, a
// paint's scenes and frame buffers; tests/support/situations.h and
// test_pictures.h for the whole-state ones). Only a state the game never
// reaches by an operation of its own (a spin between two of its steps, say)
// is written through this: the objects behind the references are not const,
// so the write is well defined, and it stays visible as a test's own.
template <typename T> T& Writable(const T& state) {
    return const_cast<T&>(state);
}
