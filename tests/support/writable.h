#pragma once
// The program's shared state is read through const references and written
// only by the unit that owns it. A test that sets up a situation directly
// writes through this instead: the objects behind the references are not
// const, so the write is well defined, and it stays visible as a test's own.
template <typename T> T& Writable(const T& state) {
    return const_cast<T&>(state);
}
